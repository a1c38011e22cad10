#pragma once

#include <mutex>
#include <utility>

// A value that several threads read and replace as a whole: the editor on the
// message thread, the host's thread that reads or restores the state chunk,
// and the audio thread while it loads a preset for a program change. Each
// access copies the value under a mutex held only for that copy; the audio
// thread takes it only inside that preset load, never in ordinary blocks.
// The replaced value is destroyed after the mutex is released.
template <typename Value>
class LockedValue
{
public:
    LockedValue() = default;
    explicit LockedValue (Value initialValue) : value (std::move (initialValue)) {}

    LockedValue (const LockedValue&) = delete;
    LockedValue& operator= (const LockedValue&) = delete;

    Value get() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return value;
    }

    void set (Value newValue)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            std::swap (value, newValue);
        }
        // newValue now holds the old value, released here without the lock.
    }

    // Changes the value in place under the mutex; the change must be quick.
    template <typename Change>
    void update (Change&& change)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        change (value);
    }

    operator Value() const { return get(); }

    LockedValue& operator= (Value newValue)
    {
        set (std::move (newValue));
        return *this;
    }

    template <typename Other>
    bool operator== (const Other& other) const
    {
        return get() == other;
    }

    template <typename Other>
    bool operator!= (const Other& other) const
    {
        return ! operator== (other);
    }

private:
    mutable std::mutex mutex;
    Value value;
};
