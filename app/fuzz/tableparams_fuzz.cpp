// A table's "param.txt": the input is the file; it is parsed from the text
// and from the file, and the values are put in place as the table uses them.
#include <cstdint>
#include <string_view>

#include "app/envparam.h"
#include "tools/fuzz/fuzzsupport.h"

namespace {
void check(const TTableParams& p) {
  const TTableParams d = defaultTableParams();
  // Every key stays within a range the drawing code can take.
  const int32_t values[] = {p.rund,   p.reflection, p.tbreite, p.thoehe, p.kbreite, p.bbreite, p.bhoehe,
                            p.blight, p.wbreite,    p.whoehe,  p.wlight, p.gray,    p.transparenz, p.ref_weg};
  const int32_t defaults[] = {d.rund,   d.reflection, d.tbreite, d.thoehe, d.kbreite, d.bbreite, d.bhoehe,
                              d.blight, d.wbreite,    d.whoehe,  d.wlight, d.gray,    d.transparenz, d.ref_weg};
  for (size_t i = 0; i < std::size(values); ++i)
    if (values[i] < -100000 || values[i] > 100000 || defaults[i] < -100000) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int bad = 0;
  const TTableParams p = parseTableParams(std::string_view(reinterpret_cast<const char*>(data), size), &bad);
  check(p);
  const auto file = ktfuzz::userDir() / "param.txt";
  ktfuzz::writeFile(file, data, size);
  bool found = false;
  const TTableParams q = readTableParams(file, &found);
  if (!found) __builtin_trap();
  check(q);
  TEnvParam env;
  storeTableParams(env, q);
  return 0;
}
