// make_pictures OUTPUT_DIR: draws the saver's two pictures, res/banner.bmp
// (the settings dialog's banner) and res/Tavrin.ico (the program's icon),
// into OUTPUT_DIR. The output is the same, byte for byte, on every run, and
// the committed files are tested against it. To regenerate them after a change:
//
//     cmake --build --preset native --target make_pictures
//     build/native/tools/pictures/make_pictures res

#include <cstdio>
#include <string>

#include "tools/pictures/Pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_DIR\n");
        return 2;
    }
    std::string error;
    if (!WritePictures(argv[1], error)) {
        std::fprintf(stderr, "make_pictures: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
