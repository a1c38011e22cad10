#pragma once

#include <string>
#include <vector>

// Writes channels of float samples as a 32-bit float WAV file. Returns false
// when the file cannot be written.
bool writeWavFile (const std::string& path, const std::vector<std::vector<float>>& channels, double sampleRate);
