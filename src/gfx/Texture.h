// The abstract texture: one Direct3D texture of one level with the size it was asked for (or
// its image's size) and the description of the surface as allocated, which may be larger. The
// six pixel-format classes write pixels, clear, fill and key; see TextureClasses.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/D3D8.h"

class TextureInterface {
public:
    virtual ~TextureInterface() = default;
    virtual void Bind(std::uint32_t stage) = 0;
};

class Texture : public TextureInterface {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // Releases a Direct3D texture still held, so no owner can leak one.
    ~Texture() override;

    void Bind(std::uint32_t stage) override;
    // Forgets the texture without releasing it.
    virtual void Reset();
    virtual void Release();
    // A default-pool texture lets go of its Direct3D texture while the device is lost...
    virtual void OnLost();
    // ...and is loaded again from its file, or created again empty, after the reset.
    virtual void OnReset();
    virtual platform::HRESULT Create(int width, int height, int renderTarget,
                                     platform::D3DPOOL pool) = 0;
    // 1 when the image file loaded, else 0.
    virtual int Load(std::string_view fileName, platform::D3DPOOL pool) = 0;
    virtual platform::HRESULT SetAsRenderTarget();
    // The whole level, or the rectangle (x, y)-(x + w, y + h), locked; null on failure (no
    // texture, an empty, inverted or outside rectangle, or a level already locked).
    virtual std::uint8_t* Lock(int* pitch);
    virtual std::uint8_t* LockRect(int x, int y, int width, int height, int* pitch);
    virtual void Unlock();
    // Turns the pixels of exactly this colour transparent and all others opaque; only the
    // formats with alpha do anything.
    virtual void SetColorKey(int red, int green, int blue);
    // Writes one pixel into bits the caller locked; nothing outside the requested size.
    virtual void PutPixel(int x, int y, int red, int green, int blue, int alpha, std::uint8_t* bits,
                          int pitch) = 0;
    virtual void ClearPixels() = 0;
    // Not clipped: a rectangle the lock refuses writes nothing.
    virtual void FillRect(int x, int y, int width, int height, int red, int green, int blue,
                          int alpha) = 0;
    // Shift-JIS text drawn with the glyph rasteriser, its top-left corner at (x, y), each glyph
    // box written whole as the alpha of the colour (see TextureText.cpp). Lines break at line
    // feeds and, in DrawText only, once the pen passes maxWidth; drawing stops on the first
    // line whose top lies below maxHeight.
    void DrawText(int x, int y, const char* text, int maxWidth, int maxHeight, int red, int green,
                  int blue, int fontHeight, const char* face, int italic, int underline,
                  int strikeOut);
    void DrawTextLines(int x, int y, const char* text, int maxWidth, int maxHeight, int red,
                       int green, int blue, int fontHeight, const char* face, int italic,
                       int underline, int strikeOut);

    // 1 when an alpha-plane file was written into the texture; only A8R8G8B8 reads them.
    virtual int LoadAlpha(std::string_view fileName);

    // Records the requested size and the level-0 description.
    void ReadDesc(int width, int height);

    platform::IDirect3DTexture8* D3DTexture() const { return texture_; }
    const std::string& FileName() const { return fileName_; }
    int Source() const { return source_; }
    int RequestedWidth() const { return requestedWidth_; }
    int RequestedHeight() const { return requestedHeight_; }
    const platform::D3DSURFACE_DESC& LevelDesc() const { return levelDesc_; }
    platform::D3DPOOL Pool() const { return pool_; }
    // The requested size within the allocated surface: what whole-texture operations cover.
    int CoveredWidth() const;
    int CoveredHeight() const;

protected:
    platform::HRESULT CreateInFormat(platform::D3DFORMAT format, int width, int height,
                                     int renderTarget, platform::D3DPOOL pool);
    int LoadInFormat(platform::D3DFORMAT format, std::string_view fileName, platform::D3DPOOL pool);

private:
    platform::IDirect3DTexture8* texture_ = nullptr;
    std::string fileName_;
    int source_ = 0;  // 1 loaded from fileName_, 0 created
    int requestedWidth_ = 0;
    int requestedHeight_ = 0;
    platform::D3DSURFACE_DESC levelDesc_;
    platform::D3DPOOL pool_ = platform::D3DPOOL_MANAGED;
};
