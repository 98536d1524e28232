#include "exchange/XlsxDeflate.h"

#ifdef ORVIK_XLSX_FAST_DEFLATE

#include <dlfcn.h>
#include <minizip/zip.h>

// libxlsxwriter packs a workbook through the shared minizip library and
// always asks it for zlib's default level, which makes packing a third of a
// large export. A function of the same name in the program comes first when
// the writer's calls are bound, so they land here and go on to minizip's own
// function asking for the fastest level. Only the level changes; any other
// caller asking for a level of its own gets it.
extern "C" int ZEXPORT zipOpenNewFileInZip4_64(zipFile file, const char *filename, const zip_fileinfo *zipfi,
                                               const void *extrafield_local, uInt size_extrafield_local,
                                               const void *extrafield_global, uInt size_extrafield_global,
                                               const char *comment, int method, int level, int raw,
                                               int windowBits, int memLevel, int strategy,
                                               const char *password, uLong crcForCrypting,
                                               uLong versionMadeBy, uLong flagBase, int zip64)
{
    using Open = decltype(&zipOpenNewFileInZip4_64);
    static const auto minizip = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
    if (!minizip)
        return ZIP_INTERNALERROR;
    if (method == Z_DEFLATED && level == Z_DEFAULT_COMPRESSION)
        level = Z_BEST_SPEED;
    return minizip(file, filename, zipfi, extrafield_local, size_extrafield_local, extrafield_global,
                   size_extrafield_global, comment, method, level, raw, windowBits, memLevel, strategy,
                   password, crcForCrypting, versionMadeBy, flagBase, zip64);
}

int exchange::XlsxDeflateLevel()
{
    return Z_BEST_SPEED;
}

#else

int exchange::XlsxDeflateLevel()
{
    return -1;
}

#endif
