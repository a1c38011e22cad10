#include "vorn/kit/dialogs/WindowDialog.h"

namespace vorn
{
namespace
{
    const juce::Colour shadeColour = juce::Colours::black.withAlpha (0.5f);

    // How often the dialog looks whether the window behind it shows: soon
    // enough that it comes back with the window.
    constexpr int windowCheckIntervalMs = 50;
}

juce::Component* findDialogArea (juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* host = dynamic_cast<DialogHost*> (c))
            return &host->getDialogArea();

    return nullptr;
}

//==============================================================================
// Holds the content in a native window of its own, which the framework draws
// at the scale given; the window takes the content's size and title.
class WindowDialog::ContentWindow : public juce::Component
{
public:
    explicit ContentWindow (std::unique_ptr<juce::Component> contentToHold)
        : content (std::move (contentToHold))
    {
        setName (content->getTitle().isNotEmpty() ? content->getTitle() : content->getName());
        setOpaque (true);
        addAndMakeVisible (*content);
        setSize (content->getWidth(), content->getHeight());
    }

    juce::Component& getContent() const { return *content; }

    float getScale() const { return scale; }
    void setScale (float newScale) { scale = newScale; }
    float getDesktopScaleFactor() const override { return scale * juce::Desktop::getInstance().getGlobalScaleFactor(); }

    std::function<void()> onSizeChanged;

    void resized() override { content->setBounds (getLocalBounds()); }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == content.get() && content->getBounds() != getLocalBounds())
        {
            setSize (content->getWidth(), content->getHeight());

            if (onSizeChanged != nullptr)
                onSizeChanged();
        }
    }

private:
    std::unique_ptr<juce::Component> content;
    float scale = 1.0f;
};

//==============================================================================
WindowDialog::WindowDialog (juce::Component* areaToCover, std::unique_ptr<juce::Component> content)
    : area (areaToCover),
      contentWindow (std::make_unique<ContentWindow> (std::move (content)))
{
    auto* peer = area != nullptr ? area->getPeer() : nullptr;

    if (area != nullptr)
        contentWindow->setLookAndFeel (&area->getLookAndFeel());

    if (peer == nullptr)
    {
        contentWindow->addToDesktop (juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowAppearsOnTaskbar);
        contentWindow->centreWithSize (contentWindow->getWidth(), contentWindow->getHeight());
        contentWindow->setVisible (true);
        contentWindow->toFront (true);
        return;
    }

    // Always on top: a child that the area adds or lifts later stays below.
    setAlwaysOnTop (true);
    area->addAndMakeVisible (this);
    setBounds (area->getLocalBounds());
    area->addComponentListener (this);

    contentWindow->setScale (juce::Component::getApproximateScaleFactorForComponent (area));
    contentWindow->onSizeChanged = [this]
    { placeContentWindow(); };
    contentWindow->addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    showWhileAreaWindowShows();
    startTimer (windowCheckIntervalMs);
}

WindowDialog::~WindowDialog()
{
    stopTimer();

    if (area != nullptr)
        area->removeComponentListener (this);

    contentWindow.reset();
}

juce::Component& WindowDialog::getContent() const
{
    return contentWindow->getContent();
}

juce::Component& WindowDialog::getContentWindow() const
{
    return *contentWindow;
}

void WindowDialog::paint (juce::Graphics& g)
{
    g.fillAll (shadeColour);
}

// A click on the shade brings the dialog back to the front, with the
// keyboard focus, as the framework does for a modal window.
void WindowDialog::mouseDown (const juce::MouseEvent&)
{
    contentWindow->toFront (true);
}

void WindowDialog::componentMovedOrResized (juce::Component&, bool, bool)
{
    if (area != nullptr)
        setBounds (area->getLocalBounds());

    followAreaScale();
    placeContentWindow();
}

void WindowDialog::timerCallback()
{
    showWhileAreaWindowShows();
}

// The content is drawn at the area's scale, also when the window's scale
// changes while the dialog is open: its native window takes the size for the
// new scale.
void WindowDialog::followAreaScale()
{
    if (area == nullptr)
        return;

    const auto scale = juce::Component::getApproximateScaleFactorForComponent (area);

    if (scale == contentWindow->getScale())
        return;

    contentWindow->setScale (scale);

    if (auto* contentPeer = contentWindow->getPeer())
        contentPeer->updateBounds();
}

// The content's window shows while the area's native window shows, and comes
// back in front, with the keyboard focus, when that window shows again.
void WindowDialog::showWhileAreaWindowShows()
{
    auto* peer = area != nullptr ? area->getPeer() : nullptr;

    if (peer == nullptr)
        return;

    const auto areaWindowShows = stacking.isShown (*peer);

    if (areaWindowShows == contentWindow->isVisible())
        return;

    if (! areaWindowShows)
    {
        contentWindow->setVisible (false);
        stacking.sendFrameworkRequests();
        return;
    }

    // The host may have put the window into another top-level window
    // meanwhile.
    if (auto* contentPeer = contentWindow->getPeer())
        stacking.keepInFrontOf (*contentPeer, *peer);

    placeContentWindow();
    contentWindow->setVisible (true);
    contentWindow->toFront (true);
}

// The content's window lies centred over the area on the screen, as far
// inside it as it fits.
void WindowDialog::placeContentWindow()
{
    if (area == nullptr || ! area->isShowing() || ! contentWindow->isOnDesktop())
        return;

    const auto areaOnScreen = area->getScreenBounds().toFloat() * juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto scale = contentWindow->getDesktopScaleFactor();
    const auto size = juce::Point<float> ((float) contentWindow->getWidth(), (float) contentWindow->getHeight()) * scale;
    const auto topLeft = areaOnScreen.getCentre() - size / 2.0f;
    const auto inside = juce::Point<float> (juce::jmax (areaOnScreen.getX(), topLeft.x), juce::jmax (areaOnScreen.getY(), topLeft.y));

    contentWindow->setTopLeftPosition ((inside / scale).roundToInt());
}
} // namespace vorn
