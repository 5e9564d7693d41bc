// Sets one value of a JSON data file and leaves every other byte of it, comments included
// (scripts/balance --set writes its what-ifs into a copy of the assets with it):
//   set_json FILE JSON_POINTER VALUE
// VALUE is JSON when it reads as JSON (300, 0.5, true, [1, 2]), else the text itself. Exit 0 when
// the file was written, 2 with a message naming the file when it could not be.
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/core/file_write.h"
#include "platform/data/data_error.h"
#include "platform/data/json_edit.h"
#include "platform/data/json_parse.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: set_json FILE JSON_POINTER VALUE\n";
        return 2;
    }
    const std::string file = argv[1];
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "set_json: " << file << ": cannot be read\n";
        return 2;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    engine::Json value;
    try {
        value = engine::ParseJson(argv[3], "the value");
    } catch (const engine::DataError&) {
        value = argv[3];
    }
    if (std::string error = engine::SetJsonValue(text, argv[2], value); !error.empty()) {
        std::cerr << "set_json: " << file << ": " << error << '\n';
        return 2;
    }
    if (std::string error = engine::WriteWholeFile(file, text); !error.empty()) {
        std::cerr << "set_json: " << error << '\n';
        return 2;
    }
    return 0;
}
