// The counted COM initialiser: only the first user initialises COM and only the last one
// uninitialises it. The host has no COM, so initialising always succeeds; the counting stays
// because the start-up and close sequences rely on its results.
#pragma once

class ComInitializer {
public:
    // 1 when COM is usable, 0 when it could not be initialised.
    int Init();
    // Releases what Init took, once.
    void Uninit();

private:
    int initialized_ = 0;
};

// The application's initialiser.
ComInitializer& GlobalComInitializer();

// The old count of users (0 for the user that initialised COM), or -1 on failure.
int ComAddRef();
// The new count of users; 0 also when there was none.
int ComRelease();
