#pragma once

#include <string>

// Writes banner.bmp and Tavrin.ico into the existing directory `dir`. False,
// with what went wrong in `error`, when a file cannot be written.
bool WritePictures(const std::string& dir, std::string& error);
