// Tree models: a 3D object's mesh drawn as index ranges under a tree of bounding boxes, so that
// a node outside the frustum skips its whole subtree and a leaf draws its range with one call.
#pragma once

#include <memory>

#include "model3d/BoundingVolumes.h"

class TreeNode {
public:
    virtual ~TreeNode() = default;

    // On the streams the caller prepared; mesh is the object's mesh value.
    void Draw(const platform::D3DXMATRIX& world, const platform::D3DXMATRIX& view,
              const platform::D3DXPLANE* planes, int mesh) const;
    bool IsLeaf() const { return primitiveCount != 0; }

    BoundingBox box;
    std::unique_ptr<TreeNode> children[2];
    int startIndex = 0;
    int primitiveCount = 0;
    int minIndex = 0;
    int vertexCount = 0;
};

class TreeModel {
public:
    TreeModel() = default;
    TreeModel(const TreeModel&) = delete;
    TreeModel& operator=(const TreeModel&) = delete;
    virtual ~TreeModel();

    // Nothing when the object has no mesh.
    void Draw(const platform::D3DXMATRIX& world, const platform::D3DXMATRIX& view,
              const platform::D3DXPLANE* planes) const;
    // Deletes the object; the handle becomes -1.
    void Release();

    int handle = -1;
    TreeNode root;
};
