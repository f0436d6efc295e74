/* Feeds every file of the given folders (or the given files) to the fuzz
 * target once, as libFuzzer would: the corpus as a regression test for a
 * build without libFuzzer. */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
   std::vector<fs::path> inputs;
   for (int i = 1; i < argc; i++) {
      if (fs::is_directory(argv[i])) {
         for (const auto &e : fs::directory_iterator(argv[i]))
            if (e.is_regular_file())
               inputs.push_back(e.path());
      }
      else
         inputs.push_back(argv[i]);
   }
   std::sort(inputs.begin(), inputs.end());
   if (inputs.empty()) {
      fprintf(stderr, "no inputs to replay\n");
      return 1;
   }
   for (const fs::path &p : inputs) {
      std::ifstream in(p, std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
   }
   printf("%zu passed, 0 failed\n", inputs.size());
   return 0;
}
