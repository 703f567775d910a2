// The Direct3D 8 vocabulary of the graphics device: result codes, formats, pools, usages, states
// and the records passed to the device. The numbers are Direct3D 8's own: the engine stores
// them in tables and save data and compares results against them.
#pragma once

#include <cstdint>

#include "platform/WindowConstants.h"
#include "platform/WindowHandle.h"

namespace platform {

using HRESULT = std::int32_t;
using D3DCOLOR = std::uint32_t;  // 0xAARRGGBB

// Tests the sign only: error codes have their top bit set and so are negative, while zero and any
// positive code count as success. Comparing with D3D_OK would be stricter than this.
inline constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
inline constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// Direct3DCreate8 takes this number and returns null for any other.
inline constexpr std::uint32_t D3D_SDK_VERSION = 220;

// Results.
inline constexpr HRESULT D3D_OK = 0;
// The codes are written as unsigned hex and cast, since they exceed the largest signed 32-bit
// value; 0x8007000E becomes -2147024882.
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = static_cast<HRESULT>(0x88760818u);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
inline constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x88760866u);
// Recovery runs through these two codes in order: wait while TestCooperativeLevel gives
// D3DERR_DEVICELOST, and call Reset once it gives D3DERR_DEVICENOTRESET.
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
inline constexpr HRESULT D3DERR_INVALIDDEVICE = static_cast<HRESULT>(0x8876086Bu);
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

// The first character goes into the lowest byte, so the code reads in order in little-endian
// memory: 'D', 'X', 'T', '1' gives 0x31545844.
inline constexpr std::uint32_t MakeFourCC(char a, char b, char c, char d) {
    // The cast through uint8_t comes first because char may be signed; a character above 0x7F
    // would otherwise spread its sign over the bytes of the others.
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24;
}

// Names list the channels from the highest bit down, so D3DFMT_A8R8G8B8 lies in little-endian
// memory as blue, green, red, alpha. The X channels take up space but carry no value.
enum D3DFORMAT : std::uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_X4R4G4B4 = 30,
    D3DFMT_P8 = 41,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    // These three describe the contents of vertex and index buffers, not pixels.
    D3DFMT_VERTEXDATA = 100,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    // The compressed formats are numbered by their four letters, which is why the enum needs a
    // full 32-bit type.
    D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1'),
    D3DFMT_DXT2 = MakeFourCC('D', 'X', 'T', '2'),
    D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3'),
    D3DFMT_DXT4 = MakeFourCC('D', 'X', 'T', '4'),
    D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5'),
};

// The pool decides what must be let go before a Reset: default-pool resources block it, while
// managed and system-memory ones may be kept.
enum D3DPOOL : std::uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

// Usage values are single bits to be combined with |; 0 asks for nothing special.
inline constexpr std::uint32_t D3DUSAGE_RENDERTARGET = 0x1;
inline constexpr std::uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
inline constexpr std::uint32_t D3DUSAGE_WRITEONLY = 0x8;
inline constexpr std::uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x10;
inline constexpr std::uint32_t D3DUSAGE_DYNAMIC = 0x200;

// Lock flags are bits too, and 0 is a plain lock for reading and writing. With D3DLOCK_DISCARD the
// old contents are given up, so the caller must rewrite whatever it still needs; with
// D3DLOCK_NOOVERWRITE it promises to leave data already drawn from alone.
inline constexpr std::uint32_t D3DLOCK_READONLY = 0x10;
inline constexpr std::uint32_t D3DLOCK_NOSYSLOCK = 0x800;
inline constexpr std::uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
inline constexpr std::uint32_t D3DLOCK_DISCARD = 0x2000;

enum D3DDEVTYPE : std::uint32_t {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
};

enum D3DRESOURCETYPE : std::uint32_t {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// Direct3D 8 expects exactly one of the software, hardware and mixed vertex processing flags; the
// others are added to it.
inline constexpr std::uint32_t D3DCREATE_FPU_PRESERVE = 0x02;
inline constexpr std::uint32_t D3DCREATE_MULTITHREADED = 0x04;
inline constexpr std::uint32_t D3DCREATE_PUREDEVICE = 0x10;
inline constexpr std::uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr std::uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr std::uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

// Each bit picks a buffer for Clear, and the colour, depth or stencil argument counts only when
// its bit is set.
inline constexpr std::uint32_t D3DCLEAR_TARGET = 0x1;
inline constexpr std::uint32_t D3DCLEAR_ZBUFFER = 0x2;
inline constexpr std::uint32_t D3DCLEAR_STENCIL = 0x4;

enum D3DSWAPEFFECT : std::uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_COPY_VSYNC = 4,
};

inline constexpr std::uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_ONE = 1;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// The only value listed, as CreateDevice accepts no multisampling.
enum D3DMULTISAMPLE_TYPE : std::uint32_t { D3DMULTISAMPLE_NONE = 0 };

// Vertex shader 1.1, as VertexShaderVersion reports it.
inline constexpr std::uint32_t D3DVS_VERSION_1_1 = 0xFFFE0101u;

// Capability bits, to be tested with & against TextureCaps and not compared as a whole.
inline constexpr std::uint32_t D3DPTEXTURECAPS_POW2 = 0x2;
inline constexpr std::uint32_t D3DPTEXTURECAPS_ALPHA = 0x4;

// The numbers are sparse, but the largest here, 171, stays below kRenderStateCount, so each can
// index a table of that size. Values are plain 32-bit numbers whose meaning depends on the state:
// D3DRS_ZFUNC takes a D3DCMPFUNC, D3DRS_SRCBLEND a D3DBLEND.
enum D3DRENDERSTATETYPE : std::uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_LASTPIXEL = 16,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    // The reference is a number from 0 to 255, compared with the pixel's alpha by D3DRS_ALPHAFUNC.
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_STENCILENABLE = 52,
    // A D3DCOLOR that texture stages read through D3DTA_TFACTOR.
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_CLIPPING = 136,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_COLORVERTEX = 141,
    D3DRS_LOCALVIEWER = 142,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_DIFFUSEMATERIALSOURCE = 145,
    D3DRS_AMBIENTMATERIALSOURCE = 147,
    D3DRS_EMISSIVEMATERIALSOURCE = 148,
    D3DRS_VERTEXBLEND = 151,
    D3DRS_SOFTWAREVERTEXPROCESSING = 153,
    D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
    // A mask of channels: 1 red, 2 green, 4 blue, 8 alpha; 15 writes them all and 0 none.
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
};
// Render states are stored for every id below this bound; larger ids are refused.
inline constexpr std::uint32_t kRenderStateCount = 256;

// Numbered apart from the render states: 7 is D3DRS_ZENABLE there and nothing here. The two must
// not be mixed up, since both setters take plain numbers as values.
enum D3DTEXTURESTAGESTATETYPE : std::uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_BORDERCOLOR = 15,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
    D3DTSS_ADDRESSW = 25,
    D3DTSS_COLORARG0 = 26,
    D3DTSS_ALPHAARG0 = 27,
    D3DTSS_RESULTARG = 28,
};
inline constexpr std::uint32_t kTextureStageCount = 8;
// Leaves room for every state above, the highest being 28.
inline constexpr std::uint32_t kTextureStageStateCount = 32;

// The multiplying operations differ in scale: arguments of 0.5 and 0.5 give 0.25 with MODULATE,
// 0.5 with MODULATE2X and 1 with MODULATE4X. Results above 1 are clamped.
enum D3DTEXTUREOP : std::uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
};

// Texture-stage arguments.
inline constexpr std::uint32_t D3DTA_SELECTMASK = 0x0F;
// The value is 0, so it cannot be tested as a bit; mask an argument with D3DTA_SELECTMASK and
// compare.
inline constexpr std::uint32_t D3DTA_DIFFUSE = 0x00;
// The result of the stage before; at stage 0, which has none before it, this is the diffuse
// colour.
inline constexpr std::uint32_t D3DTA_CURRENT = 0x01;
inline constexpr std::uint32_t D3DTA_TEXTURE = 0x02;
inline constexpr std::uint32_t D3DTA_TFACTOR = 0x03;
inline constexpr std::uint32_t D3DTA_SPECULAR = 0x04;

enum D3DTEXTUREFILTERTYPE : std::uint32_t {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

enum D3DTEXTUREADDRESS : std::uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
};

// Factors for the source and the target colour. The usual pair SRCALPHA and INVSRCALPHA with an
// alpha of 0.25 mixes 0.25 of the new colour with 0.75 of the old.
enum D3DBLEND : std::uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
};

// The order matters for the two subtractions: SUBTRACT is source minus target, REVSUBTRACT is
// target minus source.
enum D3DBLENDOP : std::uint32_t {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};

// The new value stands on the left: LESS passes when the new depth is below the stored one. Each
// number is 1 plus a sum of 1 for less, 2 for equal and 4 for greater, so LESSEQUAL is 1 + 1 + 2 =
// 4 and ALWAYS is 8.
enum D3DCMPFUNC : std::uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

// Names the winding that is thrown away, not the one that is kept.
enum D3DCULL : std::uint32_t {
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

// The first two match 0 and 1, so a plain on/off number works for D3DRS_ZENABLE.
enum D3DZBUFFERTYPE : std::uint32_t {
    D3DZB_FALSE = 0,
    D3DZB_TRUE = 1,
    D3DZB_USEW = 2,
};

enum D3DSHADEMODE : std::uint32_t {
    D3DSHADE_FLAT = 1,
    D3DSHADE_GOURAUD = 2,
};

enum D3DFILLMODE : std::uint32_t {
    D3DFILL_POINT = 1,
    D3DFILL_WIREFRAME = 2,
    D3DFILL_SOLID = 3,
};

// Counts the weights stored in the vertex; one more matrix takes part, weighted with what is left
// to 1. Stored weights of 0.5 and 0.3 leave 0.2 for the third.
enum D3DVERTEXBLENDFLAGS : std::uint32_t {
    D3DVBF_DISABLE = 0,
    D3DVBF_1WEIGHTS = 1,
    D3DVBF_2WEIGHTS = 2,
    D3DVBF_3WEIGHTS = 3,
};

enum D3DTRANSFORMSTATETYPE : std::uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    // Far from the other numbers, so a table indexed by this enum would need more than 256
    // entries.
    D3DTS_WORLD = 256,
};

// A list uses 3 vertices for each triangle, a strip or fan 1 for each after the first 2: four
// triangles take 12 vertices or 6.
enum D3DPRIMITIVETYPE : std::uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits.
inline constexpr std::uint32_t D3DFVF_XYZ = 0x002;
inline constexpr std::uint32_t D3DFVF_XYZRHW = 0x004;
inline constexpr std::uint32_t D3DFVF_XYZB1 = 0x006;
inline constexpr std::uint32_t D3DFVF_XYZB2 = 0x008;
inline constexpr std::uint32_t D3DFVF_XYZB3 = 0x00A;
inline constexpr std::uint32_t D3DFVF_XYZB4 = 0x00C;
inline constexpr std::uint32_t D3DFVF_XYZB5 = 0x00E;
// The position kinds are values of one field, not separate bits: D3DFVF_XYZB1 (0x006) contains
// both D3DFVF_XYZ and D3DFVF_XYZRHW. Mask the code with this and compare the result; testing a
// single bit would mistake one kind for another.
inline constexpr std::uint32_t D3DFVF_POSITION_MASK = 0x00E;
inline constexpr std::uint32_t D3DFVF_NORMAL = 0x010;
inline constexpr std::uint32_t D3DFVF_PSIZE = 0x020;
inline constexpr std::uint32_t D3DFVF_DIFFUSE = 0x040;
inline constexpr std::uint32_t D3DFVF_SPECULAR = 0x080;
// Holds a count, not flags: (code & mask) >> 8 gives the number of texture coordinate sets, 1 for
// D3DFVF_TEX1.
inline constexpr std::uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
inline constexpr std::uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
inline constexpr std::uint32_t D3DFVF_TEX1 = 0x100;
inline constexpr std::uint32_t D3DFVF_LASTBETA_UBYTE4 = 0x1000;
// Pre-transformed screen vertex (x, y, z, rhw, colour, u, v) and the untransformed one
// (x, y, z, colour, u, v) that the engine draws with.
inline constexpr std::uint32_t kFvfScreenVertex = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// The vertex takes 12 + 4 + 8 = 24 bytes, against 28 for the screen vertex with its extra rhw; the
// stride passed when drawing must match.
inline constexpr std::uint32_t kFvfWorldVertex = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Vertex declaration end token, and the function tokens that open and close a vertex shader.
inline constexpr std::uint32_t D3DVSD_END = 0xFFFFFFFFu;
inline constexpr std::uint32_t D3DVS_END = 0x0000FFFFu;

enum D3DLIGHTTYPE : std::uint32_t {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

struct D3DVECTOR {
    float x = 0, y = 0, z = 0;
};

// Channels as floats with 1 for full strength, in the order r, g, b, a, unlike the packed D3DCOLOR
// with alpha on top.
struct D3DCOLORVALUE {
    float r = 0, g = 0, b = 0, a = 0;
};

// A light left at its defaults is directional but black, so it adds nothing even when enabled.
struct D3DLIGHT8 {
    D3DLIGHTTYPE Type = D3DLIGHT_DIRECTIONAL;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    // Position, Range and the attenuations concern point and spot lights, Theta and Phi spot
    // lights alone.
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range = 0;
    float Falloff = 0;
    float Attenuation0 = 0;
    float Attenuation1 = 0;
    float Attenuation2 = 0;
    float Theta = 0;
    float Phi = 0;
};

// Where lighting takes a material colour from.
enum D3DMATERIALCOLORSOURCE : std::uint32_t {
    D3DMCS_MATERIAL = 0,
    D3DMCS_COLOR1 = 1,
    D3DMCS_COLOR2 = 2,
};

// All colours start at zero, so lit geometry gets no light from a material that was never filled
// in.
struct D3DMATERIAL8 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power = 0;
};

// A 4 x 4 matrix stored row by row (D3DXMATRIX of D3DXMath.h derives from it).
struct D3DMATRIX {
    // Indexed by row, then column. Direct3D multiplies row vectors from the left, so a translation
    // sits in m[3][0] to m[3][2]. The default is all zeros, not the identity, and would collapse
    // every point.
    float m[4][4] = {};
};

struct D3DDISPLAYMODE {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t RefreshRate = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

// Used in both directions: CreateDevice fills in the values left open, so the caller's record may
// differ afterwards.
struct D3DPRESENT_PARAMETERS {
    std::uint32_t BackBufferWidth = 0;   // 0 in windowed mode: the window's client width
    std::uint32_t BackBufferHeight = 0;  // likewise
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
    std::uint32_t BackBufferCount = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    WindowHandle hDeviceWindow = kNoWindow;  // kNoWindow: the focus window
    // The default 0 means full screen, where the window's client size is not used to complete a
    // back buffer of size 0.
    std::int32_t Windowed = 0;
    std::int32_t EnableAutoDepthStencil = 0;
    // Matters only when EnableAutoDepthStencil is set.
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    std::uint32_t Flags = 0;
    std::uint32_t FullScreen_RefreshRateInHz = 0;
    std::uint32_t FullScreen_PresentationInterval = 0;
};

// The capabilities the engine reads or that describe this device's limits.
struct D3DCAPS8 {
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    std::uint32_t AdapterOrdinal = 0;
    std::uint32_t TextureCaps = 0;
    std::uint32_t MaxTextureWidth = 0;
    std::uint32_t MaxTextureHeight = 0;
    std::uint32_t MaxActiveLights = 0;
    std::uint32_t MaxStreams = 0;
    std::uint32_t VertexShaderVersion = 0;
    std::uint32_t MaxVertexShaderConst = 0;
    std::uint32_t PixelShaderVersion = 0;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_SURFACE;
    std::uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    std::uint32_t Size = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_INDEXBUFFER;
    std::uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    std::uint32_t Size = 0;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format = D3DFMT_VERTEXDATA;
    D3DRESOURCETYPE Type = D3DRTYPE_VERTEXBUFFER;
    std::uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    std::uint32_t Size = 0;
    // Stays 0 for a buffer whose layout is given by a shader declaration instead of a format code.
    std::uint32_t FVF = 0;
};

struct D3DLOCKED_RECT {
    std::int32_t Pitch = 0;  // bytes from one row to the next; may exceed the row's bytes
    // Points at the first pixel of the locked rectangle, not of the level. Row y starts y * Pitch
    // bytes further on, so step through it with a byte pointer, and only until the unlock.
    void* pBits = nullptr;
};

// A rectangle of Clear (x2, y2 exclusive).
struct D3DRECT {
    // With x1 = 10 and x2 = 20 the columns 10 to 19 are cleared. The initialiser order is left,
    // top, right, bottom.
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Lock rectangles use platform::Rect (left, top inclusive; right, bottom exclusive).
using RECT = Rect;

// Bytes a pixel of a texture or back-buffer format takes; 0 for formats without a fixed size
// (compressed, depth, index and unknown).
std::uint32_t BytesPerPixel(D3DFORMAT format);

}  // namespace platform
