/*
 * Draws the visible parts of a mesh and owns the 3D object behind it through a handle.
 * TreeModel::Draw looks up the mesh and starts at the root; TreeNode::Draw then recurses until
 * leaves issue the draw calls.
 */
#include "model3d/TreeModel.h"

#include "gfx/DeviceState.h"
#include "model3d/Object3D.h"

void TreeNode::Draw(const platform::D3DXMATRIX& world, const platform::D3DXMATRIX& view,
                    const platform::D3DXPLANE* planes, int mesh) const {
    if (box.InFrustum(world, view, planes) == 0) {
        return;
    }
    // A node with primitives never visits its children, so ranges belong in leaves only.
    if (IsLeaf()) {
        if (platform::IDirect3DDevice8* device = GetDevice()) {
            device->DrawIndexedPrimitive(
                platform::D3DPT_TRIANGLELIST, static_cast<std::uint32_t>(minIndex),
                static_cast<std::uint32_t>(vertexCount), static_cast<std::uint32_t>(startIndex),
                static_cast<std::uint32_t>(primitiveCount));
        }
        return;
    }
    for (const std::unique_ptr<TreeNode>& child : children) {
        // Either child slot may be empty.
        if (child) {
            child->Draw(world, view, planes, mesh);
        }
    }
}

TreeModel::~TreeModel() {
    Release();
}

void TreeModel::Draw(const platform::D3DXMATRIX& world, const platform::D3DXMATRIX& view,
                     const platform::D3DXPLANE* planes) const {
    const int mesh = GetObject3DMesh(handle);
    if (mesh == 0) {
        return;
    }
    root.Draw(world, view, planes, mesh);
}

void TreeModel::Release() {
    if (handle == -1) {
        return;  // also keeps a model destroyed at exit away from the registry
    }
    DeleteObject3D(handle);
    // Resetting the handle makes a repeated call, such as the destructor's after an explicit
    // Release, do nothing.
    handle = -1;
}
