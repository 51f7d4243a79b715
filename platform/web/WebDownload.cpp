/*
 * Copies a file from Emscripten's in-memory file system into a Blob and clicks a temporary link to
 * it.
 */
#include "platform/web/WebDownload.hpp"

#include <emscripten.h>

namespace zibu::rt::web {

void offerDownload(const std::filesystem::path& file) {
    // Does nothing without a document. The object URL outlives the click by 10 s, since revoking
    // it at once could break the download.
    EM_ASM(
        {
            if (typeof document == 'undefined') return;
            var path = UTF8ToString($0);
            var bytes = FS.readFile(path);
            var link = document.createElement('a');
            link.href = URL.createObjectURL(new Blob([bytes], {
                type:
                    'image/png'
            }));
            link.download = path.substring(path.lastIndexOf('/') + 1);
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 10000);
        },
        file.c_str());
}

}  // namespace zibu::rt::web
