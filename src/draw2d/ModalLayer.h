// Screen layers that stack modally: each pushed layer gets an id on the layer stack, and only
// the topmost layer draws its dimming quads over what lies beneath it. The stack plays no part
// in input.
#pragma once

class ModalLayer {
public:
    ModalLayer() = default;
    ModalLayer(const ModalLayer&) = delete;
    ModalLayer& operator=(const ModalLayer&) = delete;
    // Leaves the stack.
    virtual ~ModalLayer();

    // Joins the stack as its topmost layer. A layer pushed again moves to the top with its id
    // rather than holding two.
    void Push();
    // Dimming quad 0 (far, z 0.0625) or 1 (near, z 0.953125) over the whole screen in the
    // colour (the low 8 bits of each channel); only for the topmost layer.
    void DrawDim(int index, int red, int green, int blue, int alpha);

    // -1 while not on the stack.
    int LayerId() const { return layerId_; }

private:
    int layerId_ = -1;
};

// The last freed id, or the next from the counter.
int AllocLayerId();
void PushLayerId(int id);
// The first node with the id leaves the stack; an id not on it changes nothing.
void RemoveLayerId(int id);
// Every node and every freed id forgotten; the counter keeps counting.
void ClearLayers();
// -1 when the stack is empty.
int GetTopmostLayerId();
int GetLayerCount();
// The stack as at start-up, the counter at 0; each test starts with its own.
void ResetLayerStack();
