#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// The plug-in's preferences file inside the test's temporary home folder,
// where the plug-in reads its UI scale when it is created.
inline std::filesystem::path preferencesFilePath()
{
    const char* home = std::getenv ("HOME");

    if (home == nullptr)
        throw std::runtime_error ("HOME is not set");

    return std::filesystem::path (home) / "Tolvane_Works" / "Tessaron.prefs";
}

// Stores a UI scale as the plug-in writes it; an empty text removes the file.
inline void storeUIScale (const std::string& value)
{
    const auto path = preferencesFilePath();
    std::filesystem::remove (path);

    if (value.empty())
        return;

    std::filesystem::create_directories (path.parent_path());
    std::ofstream (path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
                         << "<PROPERTIES>\n  <VALUE name=\"UI_Scale\" val=\"" << value << "\"/>\n</PROPERTIES>\n";
}
