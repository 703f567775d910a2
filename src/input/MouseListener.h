// The base of everything that takes the mouse, and the registry that offers it the mouse once
// a frame: listeners stand in descending priority, equal priorities in registration order, and
// the first listener that takes the mouse ends the offer.
#pragma once

class MouseListener {
public:
    MouseListener() = default;
    MouseListener(const MouseListener&) = delete;
    MouseListener& operator=(const MouseListener&) = delete;
    // Unregisters the listener.
    virtual ~MouseListener();

    // 1 takes the mouse and ends the offer; the base notes the hit and declines.
    virtual int OnMouse(int x, int y);
    virtual void ResetHit() { mouseHit_ = 0; }

    int GetListenerId() const { return listenerId_; }
    int GetMousePriority() const { return mousePriority_; }
    // Set before registering; a registered listener is placed again when registered again.
    void SetMousePriority(int priority) { mousePriority_ = priority; }
    int IsMouseHit() const { return mouseHit_; }

protected:
    int mouseHit_ = 0;

private:
    friend void RegisterMouseListener(MouseListener* listener);
    friend void UnregisterMouseListener(MouseListener* listener);
    friend void ResetMouseListeners();

    int listenerId_ = -1;
    int mousePriority_ = 0;
};

// Gives the listener an id (the last freed one first) and places it behind every listener of
// higher or equal priority. Registering a listener again keeps its id and only moves it when
// its priority changed.
void RegisterMouseListener(MouseListener* listener);
// Nothing for a listener that is not registered.
void UnregisterMouseListener(MouseListener* listener);
// Every hit flag is reset, then the listeners are offered the mouse in order; 1 when one took
// it.
int DispatchMouse(int x, int y);

// Forgets every listener and every id (tests start from an empty registry).
void ResetMouseListeners();
int MouseListenerCount();
