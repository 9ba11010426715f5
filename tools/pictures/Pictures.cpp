#include "Pictures.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "Banner.h"
#include "Icon.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool WritePictures(const std::string& dir, std::string& error) {
    return WriteFile(dir + "/banner.bmp", BannerFile(), error) && WriteFile(dir + "/Tavrin.ico", IconFile(), error);
}
