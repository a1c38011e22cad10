#pragma once

namespace vorn
{
// A connection of its own to the X server that the framework's windows are
// on, for questions that wait for the server's reply. The framework handles
// X events only when its own connection has new data, so a question asked on
// that connection could take events off it that would then wait unhandled
// until the next input arrives.
//
// Holds nothing where the framework has no X connection (another window
// system, no X server). Message thread only.
class OwnXConnection
{
public:
    OwnXConnection();
    ~OwnXConnection();

    OwnXConnection (const OwnXConnection&) = delete;
    OwnXConnection& operator= (const OwnXConnection&) = delete;

    // The connection (an X11 ::Display*), or nullptr where there is none.
    void* get() const { return display; }

private:
    void* display = nullptr;
};
} // namespace vorn
