// The model layer: a drawable that draws a tree model with its texture under its own transform.
// The process builds one before the application entry but never loads or initialises it.
#pragma once

#include "draw2d/Drawable.h"
#include "model3d/Transform.h"
#include "model3d/TreeModel.h"

class ModelLayer : public RegisteredDrawable {
public:
    // Neutral transform with its world computed, no textures, not loaded; joins the draw list.
    int Init(int priority) override;
    // Nothing until loaded; then tree model 0 with texture 0.
    void Draw() override;
    // Both tree models and both textures.
    void Release() override;
    void Update() override {}

    int loaded = 0;
    TreeModel trees[2];
    int textures[2] = {-1, -1};
    Transform transform;
};

// The one model layer of the process.
ModelLayer& GetModelLayer();
