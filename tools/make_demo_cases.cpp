// Rebuilds the demonstration case files (EXAMPLE.ATT, SAMPLE.ATT) from
// demo_cases.txt in the data directory given, by default ./data.
#include <iostream>
#include <string>

#include "files/demo_cases.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: halvero_make_demo_cases [DATA_DIR]\n";
    return 2;
  }
  const std::string data_dir = argc == 2 ? argv[1] : "data";
  std::string err;
  if (!halvero::WriteDemoCaseFiles(data_dir, &err)) {
    std::cerr << "halvero_make_demo_cases: " << err << "\n";
    return 1;
  }
  return 0;
}
