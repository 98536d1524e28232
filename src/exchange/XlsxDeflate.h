#pragma once

namespace exchange {

// The deflate level the workbook writer packs its parts with: the fastest
// (1) where the writer's zip library can be told so, else the library's
// default (-1). At the fastest, a workbook of 100,000 movies is written in
// two thirds of the time and is about a fifth larger.
int XlsxDeflateLevel();

} // namespace exchange
