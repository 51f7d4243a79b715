# The web build (emscripten, WebAssembly + WebGL 2): the same folders and libraries as the desktop
# build, with the libraries of tools/web-deps.sh's prefix linked by full path (emscripten's own
# "ports" would download them), header-only libraries taken from the system, and a few files of
# platform/ swapped for their web backends (zibu_web_backends, after the folders are added).
set(ZIBU_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web-deps/prefix" CACHE PATH "The wasm libraries' prefix")
foreach(lib SDL2 SDL2_mixer freetype BulletDynamics BulletCollision LinearMath)
  if(NOT EXISTS "${ZIBU_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "${ZIBU_WEB_PREFIX}/lib/lib${lib}.a is missing: run tools/web-deps.sh first")
  endif()
endforeach()
set(ZIBU_TESTS OFF CACHE BOOL "" FORCE)
set(ZIBU_BENCH OFF CACHE BOOL "" FORCE)
set(ZIBU_FUZZ OFF CACHE BOOL "" FORCE)

# Header-only libraries, seen through links so that no other host header leaks into the build.
set(zibu_host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${zibu_host_include}")
foreach(h nlohmann glm date stb httplib.h)
  if(NOT EXISTS "/usr/include/${h}")
    message(FATAL_ERROR "/usr/include/${h} is missing (tools/install-deps.sh installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${h}" "${zibu_host_include}/${h}" SYMBOLIC)
endforeach()

set(web "${CMAKE_SOURCE_DIR}/cmake/web")
# libc++ 13's gaps (cmake/web/include/coroutine, compat.hpp), and C++ exceptions, which the runtime
# relies on to keep a failing hook from ending the game.
add_compile_options("-include${web}/compat.hpp" -fexceptions -Wno-deprecated-experimental-coroutine
                    -Wno-error=unused-private-field -Wno-error=infinite-recursion)
include_directories(BEFORE SYSTEM "${web}/include")
include_directories(SYSTEM "${zibu_host_include}" "${ZIBU_WEB_PREFIX}/include")
add_link_options(-fexceptions)
# Debian's emscripten finds its node modules (acorn) only through NODE_PATH, also when ninja is run
# by hand.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

function(zibu_web_import name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS" ${ARGN})
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDE})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()
set(p "${ZIBU_WEB_PREFIX}")
zibu_web_import(SDL2::SDL2 INCLUDE "${p}/include" "${p}/include/SDL2" LIBS "${p}/lib/libSDL2.a")
zibu_web_import(SDL2_mixer::SDL2_mixer INCLUDE "${p}/include" LIBS "${p}/lib/libSDL2_mixer.a" "${p}/lib/libSDL2.a")
zibu_web_import(Freetype::Freetype INCLUDE "${p}/include/freetype2" LIBS "${p}/lib/libfreetype.a")
zibu_web_import(nlohmann_json::nlohmann_json INCLUDE "${zibu_host_include}")
zibu_web_import(Threads::Threads)
zibu_web_import(glm::glm INCLUDE "${zibu_host_include}")
zibu_web_import(date::date INCLUDE "${zibu_host_include}")
zibu_web_import(date::date-tz INCLUDE "${zibu_host_include}")
# Swapped for web backends below: nothing of curl, OpenSSL (cmake/web/include/openssl) or fontconfig.
zibu_web_import(CURL::libcurl)
zibu_web_import(OpenSSL::Crypto)
zibu_web_import(PkgConfig::HTTPLIB INCLUDE "${zibu_host_include}")
zibu_web_import(PkgConfig::EPOXY)
zibu_web_import(PkgConfig::STB INCLUDE "${zibu_host_include}")
zibu_web_import(PkgConfig::FONTCONFIG)
set(ZIBU_WEB_BULLET_INCLUDE "${p}/include/bullet")
set(ZIBU_WEB_BULLET_LIBS "${p}/lib/libBulletDynamics.a" "${p}/lib/libBulletCollision.a" "${p}/lib/libLinearMath.a")

# The folders' find_package and pkg_check_modules calls find what is set up above.
set(ZIBU_WEB_PROVIDED glm date SDL2 SDL2_mixer Freetype nlohmann_json Threads CURL OpenSSL PkgConfig Bullet GTest benchmark)
macro(find_package name)
  if("${name}" IN_LIST ZIBU_WEB_PROVIDED)
    set(${name}_FOUND TRUE)
    if("${name}" STREQUAL "Bullet")
      set(BULLET_INCLUDE_DIRS "${ZIBU_WEB_BULLET_INCLUDE}")
      set(BULLET_LIBRARIES ${ZIBU_WEB_BULLET_LIBS})
    endif()
  else()
    _find_package(${ARGV})
  endif()
endmacro()
macro(pkg_check_modules prefix)
  set(${prefix}_FOUND TRUE)
endmacro()

# zibu_web_swap(<target> <file of the folder> <web file>): the web backend of one platform file.
function(zibu_web_swap target old new)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  list(REMOVE_ITEM sources "${dir}/${old}" "${old}")
  list(APPEND sources "${CMAKE_SOURCE_DIR}/platform/web/${new}")
  set_property(TARGET ${target} PROPERTY SOURCES ${sources})
endfunction()

function(zibu_web_backends)
  zibu_web_swap(zibu_services Http.cpp WebHttp.cpp)
  zibu_web_swap(zibu_services Browser.cpp WebBrowser.cpp)
  zibu_web_swap(zibu_services LoopbackListener.cpp WebLoopbackListener.cpp)
  zibu_web_swap(zibu_render_gl FontLookup.cpp WebFontLookup.cpp)
  target_link_libraries(zibu_services PUBLIC "-sFETCH=1")
  target_sources(zibu_desktop PRIVATE "${CMAKE_SOURCE_DIR}/platform/web/WebLoop.cpp"
                                      "${CMAKE_SOURCE_DIR}/platform/web/WebDownload.cpp")
  target_sources(zibu_render_gl PRIVATE "${CMAKE_SOURCE_DIR}/platform/web/WebStb.cpp"
                                        "${CMAKE_SOURCE_DIR}/platform/web/WebGlInfo.cpp")

  # The page: zibu.html, zibu.js, zibu.wasm and zibu.data (the content and the fonts: the regular and
  # bold faces; no text of the game is slanted, and a slanted one would take these).
  set(fonts "")
  foreach(f DejaVuSans DejaVuSans-Bold)
    set(file "/usr/share/fonts/truetype/dejavu/${f}.ttf")
    if(EXISTS "${file}")
      list(APPEND fonts "--preload-file=${file}@/zibu/fonts/${f}.ttf")
    endif()
  endforeach()
  set_target_properties(zibu PROPERTIES SUFFIX ".html")
  target_link_options(zibu PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
    -sEXIT_RUNTIME=1 -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain']"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json"
    -lidbfs.js -lnodefs.js
    "--extern-pre-js=${web}/node-pre.js" "--pre-js=${web}/pre.js"
    "--shell-file=${web}/shell.html"
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/zibu/content"
    ${fonts})
  file(GLOB content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  set_property(TARGET zibu APPEND PROPERTY LINK_DEPENDS "${web}/node-pre.js" "${web}/pre.js" "${web}/shell.html"
                                                        ${content})
endfunction()
