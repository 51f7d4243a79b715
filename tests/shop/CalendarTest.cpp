/*
 * Checks how a date becomes event flags, where that date comes from and what the flags then show
 * or hide. The rule tests call ControladorEventos directly with fixed dates and texts. The scene
 * tests load the calendar into a scene of its own, point it at a local server or a closed port,
 * and fix its device clock so that the two sources give different flags. TZ and the service
 * address variable belong to the whole process, so whatever changes them also puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "shop/AjustesCalendario.hpp"
#include "shop/ControladorEventos.hpp"
#include "tests/shop/ServidorLocal.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// A noon of a calendar day, with its weekday.
std::tm dia(int y, int m, int d) {
    // A zeroed tm says Sunday, since tm_wday is 0. The round trip through timegm and gmtime_r
    // fills in the real weekday: dia(2024, 2, 14) becomes tm_year 124, tm_mon 1 and tm_wday 3, a
    // Wednesday. Both calls work in UTC, so the result does not depend on the TZ in force.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = 12;
    const std::time_t s = timegm(&t);
    gmtime_r(&s, &t);
    return t;
}

std::time_t instante(int y, int m, int d) {
    std::tm t = dia(y, m, d);
    return timegm(&t);
}

// The flags that hold, by name, in order.
std::string activas(const ControladorEventos& c) {
    // The names come in the order of NombresBanderas, parted by single spaces, and no flag at all
    // gives an empty string. conexionOnline is not among those names, so the tests ask for it
    // separately.
    std::string out;
    for (const auto& n : ControladorEventos::NombresBanderas())
        if (c.Bandera(n)) out += (out.empty() ? "" : " ") + n;
    return out;
}

// Runs with the device in a time zone (POSIX form, so no zone files are needed).
class ZonaHoraria {
  public:
    explicit ZonaHoraria(const char* tz) {
        // Copied into a string before setenv, which may overwrite or free the text getenv points
        // to.
        if (const char* v = std::getenv("TZ")) antes_ = v;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZonaHoraria() {
        if (antes_)
            setenv("TZ", antes_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    // Empty when TZ was not set at all. The destructor then unsets it, because an empty TZ is a
    // setting of its own.
    std::optional<std::string> antes_;
};

// The whole string is compared, so a flag that is wrongly on fails a case just as a missing one
// does. 24 December, for one, must not count as navidad.
TEST(CalendarRulesTest, EachDateSetsAllEighteenFlags) {
    struct Case {
        int y, m, d;
        const char* flags;
    } cases[] = {
        {2022, 12, 31, "finDeSemana diciembre anoNuevo"},  // a Saturday
        {2024, 2, 14, "febrero sanValentin"},              // a Wednesday
        {2023, 5, 13, "finDeSemana mayo cumpleanosZibu"},
        {2024, 5, 13, "mayo cumpleanosZibu"},
        {2024, 10, 31, "octubre halloween"},
        {2024, 12, 25, "diciembre navidad"},
        {2024, 12, 24, "diciembre"},
        {2024, 3, 10, "finDeSemana marzo"},  // a Sunday
        {2024, 3, 11, "marzo"},              // a Monday
        {2024, 9, 18, "setiembre"},
    };
    ControladorEventos c;
    for (const auto& k : cases) {
        c.AplicarFecha(dia(2024, 12, 31));  // whatever was set before is replaced
        c.AplicarFecha(dia(k.y, k.m, k.d));
        EXPECT_EQ(activas(c), k.flags) << k.y << "-" << k.m << "-" << k.d;
    }
}

TEST(CalendarRulesTest, OnlineTimesAreReadAsIsoAndSeenInTheDevicesZone) {
    struct Case {
        const char* tz;
        const char* texto;
        int m, d;  // 0: not a date
    } cases[] = {
        // 31 December 20:00 at -05:00 is 01:00 UTC on 1 January, 10:00 nine hours ahead of UTC.
        {"JST-9", "2024-12-31T20:00:00-05:00", 1, 1},
        {"PET5", "2024-12-31T20:00:00-05:00", 12, 31},
        {"PET5", "2024-12-31T20:00:00.123456-05:00", 12, 31},  // fractions of a second
        {"UTC0", "2024-12-31T23:30:00+0100", 12, 31},
        {"UTC0", "2024-12-31T23:30:00Z", 12, 31},
        {"JST-9", "2024-12-31T23:30:00Z", 1, 1},
        {"JST-9", "2024-12-31 20:00:00-05:00", 1, 1},  // a space instead of the T
        {"JST-9", "2024-12-31T20:00:00", 12, 31},      // no zone: the date as written
        {"JST-9", "2024-02-29", 2, 29},
        {"UTC0", "2023-02-29T10:00:00Z", 0, 0},
        {"UTC0", "2024-12-31T25:00:00Z", 0, 0},
        {"UTC0", "2024-12-31T20:00:00-05:00 extra", 0, 0},
        {"UTC0", "mañana", 0, 0},
        {"UTC0", "", 0, 0},
        // Checked before any arithmetic: digits, ranges and the offset's form.
        {"UTC0", "2024-12-31T1a:00:00Z", 0, 0},
        {"UTC0", "2024-12-31T20:00:00+99:99", 0, 0},
        {"UTC0", "2024-12-31T20:00:00+24:00", 0, 0},
        {"UTC0", "2024-12-31T20:00:00-9223372036854775808", 0, 0},
        {"UTC0", "2024-12-31T20:00:00+05:", 0, 0},
        {"UTC0", "2024-12-31T20:00:00.Z", 0, 0},
        {"UTC0", "2024-12-31T23:59:60Z", 0, 0},
        {"UTC0", "2024-13-01", 0, 0},
        {"UTC0", "+2024-12-31", 0, 0},
        {"PET5", "2024-12-31T20:00:00-05", 12, 31},
        {"UTC0", "2024-12-31T20:00:00+23:59", 12, 30},
        {"UTC0", "0000-01-01", 1, 1},
        {"UTC0", "0024-12-31 20:00:00+0100", 12, 31},  // far outside what nanoseconds can count
        {"UTC0", "2024-12-31T23:59:59.999999999z", 12, 31},
    };
    for (const auto& k : cases) {
        // Made before the text is read and undone at the end of each turn, also on continue. POSIX
        // signs run backwards: JST-9 is nine hours ahead of UTC and PET5 five hours behind.
        ZonaHoraria zona(k.tz);
        const auto t = ControladorEventos::LeerFechaIso(k.texto);
        // Once this holds, an empty t is the expected rejection and there is no date left to
        // compare.
        ASSERT_EQ(t.has_value(), k.m != 0) << k.texto;
        if (!t) continue;
        // tm_mon counts from 0. For 20:00 on 31 December at +23:59, taking the offset off gives
        // 20:01 UTC on 30 December, hence day 30 in the table.
        EXPECT_EQ(t->tm_mon + 1, k.m) << k.texto << " in " << k.tz;
        EXPECT_EQ(t->tm_mday, k.d) << k.texto << " in " << k.tz;
    }
}

// The calendar alone in a scene, its device clock on 13 May 2023 (a Saturday), so that what the
// service says and what the device says are told apart.
class CalendarTest : public test::EngineFixture {
  protected:
    ControladorEventos& visita(const std::string& url) {
        // The address is captured by value because the engine runs this builder later, when the
        // scene is loaded. The clock is replaced inside the builder, before the first frame.
        engine->registerScene("Calendario", [url](rt::Scene& s) {
            auto& c = s.createObject("ControladorEventos").addComponent<ControladorEventos>(url);
            c.relojDispositivo = [] { return instante(2023, 5, 13); };
        });
        EXPECT_TRUE(engine->loadInitialScene("Calendario"));
        // Callers read the flags straight after this one frame, so the service's answer or its
        // failure must be settled by then.
        frames(1);
        return *engine->activeScene()->findFirst<ControladorEventos>();
    }
    ZonaHoraria zona{"UTC0"};
};

TEST_F(CalendarTest, TheServicesDateDecidesWhenItAnswersWithADatetimeLine) {
    // Each possible source gives other flags: the first datetime line is 15:00 UTC on 25 December,
    // the second would give octubre halloween, and the device clock finDeSemana mayo
    // cumpleanosZibu.
    test::ServidorLocal srv(test::ServidorLocal::respuesta(
        "abbreviation: -05\r\ndatetime:  2024-12-25T10:00:00.5-05:00 \r\nday_of_week: 3\r\n"
        "datetime: 2024-10-31T10:00:00-05:00\n"));
    auto& c = visita(srv.url("/api/timezone/America/Lima.txt"));
    EXPECT_EQ(activas(c), "diciembre navidad");  // the first datetime line, its CR and spaces trimmed
    EXPECT_TRUE(c.Bandera("conexionOnline"));
    EXPECT_FALSE(log.contains("Fecha Local"));
}

// There are three ways to end. An answer without a datetime line falls back to the device date
// silently, a web failure falls back and logs Fecha Local, and a datetime line that cannot be read
// leaves no flag set. The oversized answer begins with a valid Christmas date, so parsing a
// cut-off body would show up as diciembre navidad.
TEST_F(CalendarTest, EveryFailureEndsAsItShould) {
    struct Case {
        const char* nombre;
        std::string respuesta;
        int estado;
        bool servidor;
        const char* flags;
        bool fechaLocal;  // the "Fecha Local" line
    } cases[] = {
        {"no datetime line: the device decides, silently", "abbreviation: -05\nutc_offset: -05:00\n", 200,
         true, "finDeSemana mayo cumpleanosZibu", false},
        {"a datetime not at a line's start is no datetime line", "x datetime: 2024-12-25T10:00:00Z\n", 200,
         true, "finDeSemana mayo cumpleanosZibu", false},
        {"an empty answer", "", 200, true, "finDeSemana mayo cumpleanosZibu", false},
        {"an error status is a web failure", "datetime: 2024-12-25T10:00:00Z\n", 500, true,
         "finDeSemana mayo cumpleanosZibu", true},
        {"nobody listening is a web failure", "", 200, false, "finDeSemana mayo cumpleanosZibu", true},
        {"an answer over the size cap is a web failure",
         "datetime: 2024-12-25T10:00:00Z\n" + std::string(ControladorEventos::kRespuestaMaxima, '#'), 200,
         true, "finDeSemana mayo cumpleanosZibu", true},
        {"an unreadable date: no event for the visit", "datetime: el martes\n", 200, true, "", false},
        {"a garbage offset is unreadable too", "datetime: 2024-12-25T10:00:00+99:99\n", 200, true, "", false},
    };
    std::vector<std::string> lineas;
    for (const auto& k : cases) {
        // A fresh engine and an empty log for each case, so neither flags nor a Fecha Local line
        // carry over from the case before.
        makeEngine();
        log.clear();
        std::optional<test::ServidorLocal> srv;
        if (k.servidor) srv.emplace(test::ServidorLocal::respuesta(k.respuesta, k.estado));
        auto& c = visita(srv ? srv->url("/api/timezone/America/Lima.txt") : test::kPuertoCerrado);
        EXPECT_EQ(activas(c), k.flags) << k.nombre;
        EXPECT_FALSE(c.Bandera("conexionOnline")) << k.nombre;
        EXPECT_EQ(log.contains("Fecha Local"), k.fechaLocal) << k.nombre;
        lineas.insert(lineas.end(), log.lines().begin(), log.lines().end());
    }
    // Compared as whole lines: the quotes hold the value after the field name, already trimmed.
    for (const char* l : {"Servicio de hora: fecha ilegible 'el martes'",
                          "Servicio de hora: fecha ilegible '2024-12-25T10:00:00+99:99'"})
        EXPECT_NE(std::find(lineas.begin(), lineas.end(), l), lineas.end()) << l;
}

TEST_F(CalendarTest, TheEventCheckShowsAButtonAtItsFirstTrueFlagAndHidesItOtherwise) {
    auto& c = visita(test::kPuertoCerrado);
    auto& boton = engine->activeScene()->createObject("Boton");
    struct Case {
        std::tm fecha;
        std::vector<std::string> evento;
        // With a list that is not empty, antes is the opposite of despues, so a call that did
        // nothing would fail the case.
        bool antes, despues;
    } cases[] = {
        {dia(2024, 12, 25), {"halloween", "navidad"}, false, true},
        {dia(2024, 12, 24), {"halloween", "navidad"}, true, false},
        {dia(2024, 12, 24), {}, false, false},  // an empty list leaves the button as it is
        {dia(2024, 12, 24), {}, true, true},
        {dia(2024, 12, 25), {"Navidad"}, true, false},  // names are exact
        {dia(2024, 12, 25), {"otro", "navidad"}, false, true},
        {dia(2024, 12, 24), {"validacionManual"}, false, true},
        {dia(2024, 12, 25), {"conexionOnline"}, true, false},  // offline
    };
    for (const auto& k : cases) {
        c.AplicarFecha(k.fecha);
        boton.setActive(k.antes);
        VerificarEventoActivo(k.evento, &c, boton);
        EXPECT_EQ(boton.activeSelf(), k.despues)
            << k.evento.size() << " " << (k.evento.empty() ? "" : k.evento[0]);
    }
    boton.setActive(true);
    VerificarEventoActivo({"navidad"}, nullptr, boton);  // no calendar in the scene
    EXPECT_TRUE(boton.activeSelf());
}

// A refused address gives an empty one and a single warning; it does not fall through to the
// public service.
TEST(CalendarSettingTest, TheOptionWinsThenTheEnvironmentThenThePublicServiceUnlessHeadless) {
    struct Case {
        std::optional<std::string> opcion;
        const char* env;  // nullptr: unset
        bool headless;
        std::string url;
        bool aviso;
    } cases[] = {
        {"http://127.0.0.1:9/a", "http://127.0.0.1:8/b", false, "http://127.0.0.1:9/a", false},
        {std::nullopt, "http://127.0.0.1:8/b", true, "http://127.0.0.1:8/b", false},
        {std::nullopt, nullptr, false, AjustesCalendario::kUrlPorDefecto, false},
        {std::nullopt, nullptr, true, "", false},
        {std::nullopt, "", false, AjustesCalendario::kUrlPorDefecto, false},  // empty is unset
        {std::nullopt, "file:///etc/hostname", false, "", true},
    };
    const char* antes = std::getenv(AjustesCalendario::kVariable);
    const std::optional<std::string> guardado = antes ? std::optional<std::string>(antes) : std::nullopt;
    for (const auto& c : cases) {
        if (c.env)
            setenv(AjustesCalendario::kVariable, c.env, 1);
        else
            unsetenv(AjustesCalendario::kVariable);
        rt::Log log(false);
        EXPECT_EQ(AjustesCalendario::resolver(c.opcion, c.headless, &log), c.url) << (c.env ? c.env : "-");
        EXPECT_EQ(log.lines().size(), c.aviso ? 1u : 0u) << (c.env ? c.env : "-");
    }
    // The cases use EXPECT and not ASSERT, so a failed one still reaches this and the variable is
    // restored.
    if (guardado)
        setenv(AjustesCalendario::kVariable, guardado->c_str(), 1);
    else
        unsetenv(AjustesCalendario::kVariable);
}

}  // namespace
