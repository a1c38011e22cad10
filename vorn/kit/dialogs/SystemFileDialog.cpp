#include "vorn/kit/dialogs/SystemFileDialog.h"

#if JUCE_WINDOWS
#include "vorn/core/WindowsHeaders.h"

#include <shobjidl.h>

#include <cwchar>
#include <mutex>
#include <string>

namespace vorn
{
namespace
{
    const juce::Colour shadeColour = juce::Colours::black.withAlpha (0.5f);

    // What the message thread asks of the dialog's thread, through the
    // thread's message window, which the modal loops of the dialog, of its
    // boxes and of its menus all deliver to.
    constexpr UINT closeMessage = WM_APP + 1;
    constexpr UINT toFrontMessage = WM_APP + 2;
    constexpr UINT_PTR closeAgainTimer = 1;
    constexpr UINT closeAgainMilliseconds = 50;

    // How long closing waits for the dialog's thread to end.
    constexpr DWORD closingWaitMilliseconds = 2000;

    // The default extension as the framework's chooser gives it: that of a
    // filter made of one pattern, such as "*.tpp".
    juce::String getDefaultExtension (const juce::String& filter)
    {
        auto patterns = juce::StringArray::fromTokens (filter, ";,", "\"'");
        patterns.trim();
        patterns.removeEmptyStrings();

        if (patterns.size() == 1 && patterns[0].removeCharacters ("*.").isNotEmpty())
            return patterns[0].fromFirstOccurrenceOf (".", false, false);

        return {};
    }

    std::wstring toWide (const juce::String& text)
    {
        return text.toWideCharPointer();
    }

    // Releases a COM interface when it goes.
    template <typename Interface>
    struct Releasing
    {
        Interface* pointer = nullptr;

        ~Releasing()
        {
            if (pointer != nullptr)
                pointer->Release();
        }
    };

    HWND getDialogWindow (IFileDialog& dialog)
    {
        Releasing<IOleWindow> window;
        HWND handle = nullptr;

        if (SUCCEEDED (dialog.QueryInterface (IID_PPV_ARGS (&window.pointer))))
            window.pointer->GetWindow (&handle);

        return handle;
    }

    bool hasClassName (HWND window, const wchar_t* name)
    {
        wchar_t className[64] {};
        return GetClassNameW (window, className, 64) > 0 && std::wcscmp (className, name) == 0;
    }

    // Ends a box (or any other window) that the dialog shows on its thread;
    // menus are left to EndMenu, and the dialog to its own Close.
    BOOL CALLBACK closeThreadWindow (HWND window, LPARAM dialogWindow)
    {
        if (window == reinterpret_cast<HWND> (dialogWindow) || ! IsWindowVisible (window) || hasClassName (window, L"#32768"))
            return TRUE;

        if (hasClassName (window, L"#32770"))
            EndDialog (window, IDCANCEL);
        else
            PostMessageW (window, WM_CLOSE, 0, 0);

        return TRUE;
    }
} // namespace

//==============================================================================
namespace
{
    // What the dialog shows; set before its thread starts.
    struct DialogSettings
    {
        std::wstring title, folder, filter, defaultExtension;
        bool saving = false;
    };

    // The dialog while it shows: its thread's alone.
    struct ShownDialog
    {
        IFileDialog* dialog = nullptr;
    };
} // namespace

struct SystemFileDialog::Shared
{
    // Only the dialog's thread reads them once it has started.
    DialogSettings settings;

    std::mutex lock;
    bool closed = false; // under lock
    HWND messageWindow = nullptr; // under lock, while the thread has one

    // The message thread alone.
    SystemFileDialog* owner = nullptr;
    HANDLE thread = nullptr;

    // Posts a request to the dialog's thread, if it still listens.
    void post (UINT message)
    {
        const std::lock_guard<std::mutex> hold (lock);

        if (messageWindow != nullptr)
            PostMessageW (messageWindow, message, 0, 0);
    }
};

namespace
{
    // The dialog's thread's message window: a class of its own per thread,
    // so that the class goes with the window whatever other dialogs do.
    class MessageWindow
    {
    public:
        MessageWindow (void* owner, WNDPROC procedure)
            : className (L"TessaronFileDialog" + std::to_wstring (GetCurrentThreadId())),
              instance (getModule())
        {
            WNDCLASSW windowClass {};
            windowClass.lpfnWndProc = procedure;
            windowClass.hInstance = instance;
            windowClass.lpszClassName = className.c_str();

            if (RegisterClassW (&windowClass) == 0)
                return;

            handle = CreateWindowW (className.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);

            if (handle != nullptr)
                SetWindowLongPtrW (handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (owner));
        }

        ~MessageWindow()
        {
            if (handle != nullptr)
                DestroyWindow (handle);

            UnregisterClassW (className.c_str(), instance);
        }

        HWND get() const { return handle; }

        static HINSTANCE getModule()
        {
            HMODULE module = nullptr;
            GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCWSTR> (&getModule),
                                &module);
            return module;
        }

    private:
        std::wstring className;
        HINSTANCE instance;
        HWND handle = nullptr;

        JUCE_DECLARE_NON_COPYABLE (MessageWindow)
    };
} // namespace

//==============================================================================
// A shade over the dialog area: it takes the clicks meant for the window
// behind, and a click brings the dialog to the front.
class SystemFileDialog::Shade : public juce::Component,
                                private juce::ComponentListener
{
public:
    Shade (juce::Component& areaToCover, std::shared_ptr<Shared> dialog)
        : area (&areaToCover), shared (std::move (dialog))
    {
        area->addAndMakeVisible (this);
        setBounds (area->getLocalBounds());
        area->addComponentListener (this);
    }

    ~Shade() override
    {
        if (area != nullptr)
            area->removeComponentListener (this);
    }

    void paint (juce::Graphics& g) override { g.fillAll (shadeColour); }
    void mouseDown (const juce::MouseEvent&) override { shared->post (toFrontMessage); }

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override
    {
        if (area != nullptr)
            setBounds (area->getLocalBounds());
    }

    juce::Component::SafePointer<juce::Component> area;
    std::shared_ptr<Shared> shared;
};

//==============================================================================
namespace
{
    // Ends the dialog's menus, its boxes and then the dialog: on its own
    // thread, inside whichever modal loop runs there. A box may open again
    // in the dialog's answer to the box, so this is repeated until the
    // thread's dialog has ended.
    void closeDialogAndItsWindows (IFileDialog& dialog)
    {
        const auto dialogWindow = getDialogWindow (dialog);

        EndMenu();
        EnumThreadWindows (GetCurrentThreadId(), closeThreadWindow, reinterpret_cast<LPARAM> (dialogWindow));
        dialog.Close (HRESULT_FROM_WIN32 (ERROR_CANCELLED));
    }

    void bringToFront (IFileDialog& dialog)
    {
        if (auto* window = getDialogWindow (dialog))
        {
            auto* lastActive = GetLastActivePopup (window);
            auto* inFront = lastActive != nullptr ? lastActive : window;
            BringWindowToTop (inFront);
            SetForegroundWindow (inFront);
        }
    }

    LRESULT CALLBACK handleThreadMessage (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* shown = reinterpret_cast<ShownDialog*> (GetWindowLongPtrW (window, GWLP_USERDATA));

        if (shown == nullptr || shown->dialog == nullptr)
            return DefWindowProcW (window, message, wParam, lParam);

        switch (message)
        {
            case closeMessage:
                SetTimer (window, closeAgainTimer, closeAgainMilliseconds, nullptr);
                closeDialogAndItsWindows (*shown->dialog);
                return 0;
            case WM_TIMER:
                closeDialogAndItsWindows (*shown->dialog);
                return 0;
            case toFrontMessage:
                bringToFront (*shown->dialog);
                return 0;
            default:
                return DefWindowProcW (window, message, wParam, lParam);
        }
    }

    // Shows the dialog as the framework's chooser does: no question before
    // replacing a file (the caller asks), the filter both as the type's name
    // and its patterns, and the start folder.
    juce::File showDialog (const DialogSettings& settings, ShownDialog& shown)
    {
        Releasing<IFileDialog> dialog;

        if (FAILED (CoCreateInstance (settings.saving ? CLSID_FileSaveDialog : CLSID_FileOpenDialog,
                                      nullptr,
                                      CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS (&dialog.pointer))))
            return {};

        FILEOPENDIALOGOPTIONS options {};

        if (FAILED (dialog.pointer->GetOptions (&options)))
            return {};

        options &= ~(FILEOPENDIALOGOPTIONS) (FOS_PICKFOLDERS | FOS_OVERWRITEPROMPT | FOS_ALLOWMULTISELECT | FOS_FORCEPREVIEWPANEON);

        if (FAILED (dialog.pointer->SetOptions (options)) || FAILED (dialog.pointer->SetTitle (settings.title.c_str())))
            return {};

        Releasing<IShellItem> folder;

        if (! settings.folder.empty() && SUCCEEDED (SHCreateItemFromParsingName (settings.folder.c_str(), nullptr, IID_PPV_ARGS (&folder.pointer))))
        {
            dialog.pointer->SetDefaultFolder (folder.pointer);
            dialog.pointer->SetFolder (folder.pointer);
        }

        if (! settings.defaultExtension.empty())
            dialog.pointer->SetDefaultExtension (settings.defaultExtension.c_str());

        const COMDLG_FILTERSPEC types[] { { settings.filter.c_str(), settings.filter.c_str() } };
        dialog.pointer->SetFileTypes (1, types);

        shown.dialog = dialog.pointer;
        const auto answered = dialog.pointer->Show (nullptr) == S_OK;
        shown.dialog = nullptr;

        Releasing<IShellItem> result;
        wchar_t* path = nullptr;

        if (! answered || FAILED (dialog.pointer->GetResult (&result.pointer)) || FAILED (result.pointer->GetDisplayName (SIGDN_FILESYSPATH, &path)))
            return {};

        const juce::File chosen { juce::String (path) };
        CoTaskMemFree (path);
        return chosen;
    }
} // namespace

// The thread: its apartment, its message window, the dialog, and then the
// answer for the message thread, unless the dialog was closed meanwhile.
void SystemFileDialog::runDialog (const std::shared_ptr<Shared>& shared)
{
    const auto apartment = CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    juce::File chosen;

    {
        ShownDialog shown;
        MessageWindow messageWindow (&shown, handleThreadMessage);
        bool closed = true;

        {
            const std::lock_guard<std::mutex> hold (shared->lock);
            closed = shared->closed;
            shared->messageWindow = messageWindow.get();
        }

        if (messageWindow.get() != nullptr && ! closed)
            chosen = showDialog (shared->settings, shown);

        const std::lock_guard<std::mutex> hold (shared->lock);
        shared->messageWindow = nullptr;
    }

    if (SUCCEEDED (apartment))
        CoUninitialize();

    const std::lock_guard<std::mutex> hold (shared->lock);

    if (! shared->closed)
        juce::MessageManager::callAsync ([shared, chosen]
                                         {
                                             if (auto* owner = shared->owner)
                                                 owner->finish (chosen); });
}

namespace
{
    struct ThreadStart
    {
        std::shared_ptr<void> shared;
        void (*run) (const std::shared_ptr<void>&);
        HMODULE module;
    };

    // The thread holds the library loaded while its code runs, and lets go of
    // it only as it ends.
    DWORD WINAPI runThread (void* parameter)
    {
        HMODULE module = nullptr;

        {
            std::unique_ptr<ThreadStart> start (static_cast<ThreadStart*> (parameter));
            module = start->module;
            start->run (start->shared);
        }

        FreeLibraryAndExitThread (module, 0);
    }
} // namespace

SystemFileDialog::SystemFileDialog (juce::Component* area,
                                    const juce::String& title,
                                    bool saving,
                                    const juce::File& startFolder,
                                    const juce::String& wildcard,
                                    std::function<void (const juce::File&)> onFinished)
    : shared (std::make_shared<Shared>()),
      finishedCallback (std::move (onFinished))
{
    const auto filter = wildcard.replaceCharacter (',', ';');
    shared->settings.title = toWide (title);
    shared->settings.folder = toWide (startFolder.getFullPathName());
    shared->settings.filter = toWide (filter);
    shared->settings.defaultExtension = toWide (getDefaultExtension (filter));
    shared->settings.saving = saving;
    shared->owner = this;

    // A dialog that cannot be shown counts as cancelled.
    const auto finishUnshown = [this]
    {
        juce::MessageManager::callAsync ([unshown = shared]
                                         {
                                             if (auto* dialogOwner = unshown->owner)
                                                 dialogOwner->finish ({}); });
    };

    HMODULE module = nullptr;

    if (! GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR> (&runThread), &module))
    {
        finishUnshown();
        return;
    }

    auto start = std::make_unique<ThreadStart> (ThreadStart {
        shared,
        [] (const std::shared_ptr<void>& s)
        { runDialog (std::static_pointer_cast<Shared> (s)); },
        module });

    shared->thread = CreateThread (nullptr, 0, runThread, start.get(), 0, nullptr);

    if (shared->thread == nullptr)
    {
        FreeLibrary (module);
        finishUnshown();
        return;
    }

    start.release();

    if (area != nullptr)
        shade = std::make_unique<Shade> (*area, shared);
}

// Waits for the thread a short while, answering what it sends to this
// thread's windows meanwhile (the dialog has no owner window, but the system
// may still send to the process's windows).
SystemFileDialog::~SystemFileDialog()
{
    shade.reset();
    shared->owner = nullptr;

    {
        const std::lock_guard<std::mutex> hold (shared->lock);
        shared->closed = true;

        if (shared->messageWindow != nullptr)
            PostMessageW (shared->messageWindow, closeMessage, 0, 0);
    }

    if (shared->thread == nullptr)
        return;

    const auto end = GetTickCount64() + closingWaitMilliseconds;

    for (auto now = GetTickCount64(); now < end; now = GetTickCount64())
    {
        const auto waited = MsgWaitForMultipleObjects (1, &shared->thread, FALSE, (DWORD) (end - now), QS_SENDMESSAGE);

        if (waited != WAIT_OBJECT_0 + 1)
            break;

        MSG message;
        PeekMessageW (&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }

    CloseHandle (shared->thread);
}

void SystemFileDialog::finish (const juce::File& chosen)
{
    auto callback = finishedCallback;

    if (callback != nullptr)
        callback (chosen);
}
} // namespace vorn
#endif
