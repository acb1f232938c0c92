// Parsing of a frame size given as WIDTHxHEIGHT ("1280x720").
#pragma once
#include <string>

namespace kosmara::app {

// Sizes from 16x16 to 8192x8192; false with `error` set otherwise.
bool ParseFrameSize(const std::string& text, int& width, int& height, std::string& error);

}  // namespace kosmara::app
