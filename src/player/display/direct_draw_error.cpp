/*
 * Turns a DirectDraw result code into readable text and into the exception that carries it. A
 * constant table pairs codes with descriptions, and the lookup runs a binary search over it, so
 * the table has to stay in ascending order. The message builder calls the lookup and puts the code
 * in front, and the exception constructor calls the message builder, so control runs from the
 * thrown code down to the table and the text comes back up. Nothing here changes after
 * compilation, so the lookups share no mutable state and need no order of calls.
 */
#include "player/display/direct_draw_error.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vt {
namespace {

// One row of the table. It has no constructor, which lets rows be written as braced pairs inside a
// constexpr array, and the array takes its length from the number of rows, so a new row needs no
// count changed elsewhere. It does need the right place: a row goes before the first one with a
// larger code. For example, decimal number 225 is 0xE1, giving 0x887600E1, and that row stands
// between 0x887600DE and 0x887600E6.
struct CodeText {
    // Unsigned on purpose of the ordering: failure codes have the top bit set, so read as signed
    // numbers they would be negative and sort below 0. As a signed value 0x88760005 is
    // -2005532667, which would place it ahead of the success row. With unsigned comparison
    // 0x00000000 comes first and the 0x8876 block comes after the shared COM codes, which is the
    // order the rows are written in.
    std::uint32_t code;
    // Refers to a string literal and owns nothing. Literals last for the whole run of the program,
    // so the view can be handed out freely. A row whose text came from a temporary string would
    // leave a dangling view behind.
    std::string_view text;
};

// DirectDraw result codes (0x88760000 + number, plus the COM codes it shares), sorted by code.
constexpr std::array kDescriptions = {
    CodeText{0x00000000u, "The request completed successfully."},    // DD_OK
    CodeText{0x80004001u, "The operation is not supported."},        // DDERR_UNSUPPORTED
    CodeText{0x80004005u, "There is an undefined error condition."}, // DDERR_GENERIC
    CodeText{0x800401F0u, "An attempt was made to call an interface method of a DirectDraw object created by "
                          "CoCreateInstance before the object was initialized."}, // DDERR_NOTINITIALIZED
    CodeText{0x8007000Eu,
             "DirectDraw does not have enough memory to perform the operation."}, // DDERR_OUTOFMEMORY
    CodeText{0x80070057u,
             "One or more of the parameters passed to the method are incorrect."}, // DDERR_INVALIDPARAMS
    CodeText{0x88760005u, "The object has already been initialized."},             // DDERR_ALREADYINITIALIZED
    CodeText{0x8876000Au,
             "A surface cannot be attached to another requested surface."}, // DDERR_CANNOTATTACHSURFACE
    CodeText{0x88760014u,
             "A surface cannot be detached from another requested surface."}, // DDERR_CANNOTDETACHSURFACE
    CodeText{0x88760028u, "No support is currently available."},              // DDERR_CURRENTLYNOTAVAIL
    CodeText{0x88760037u,
             "An exception was encountered while performing the requested operation."}, // DDERR_EXCEPTION
    CodeText{0x8876005Au, "The height of the provided rectangle is not a multiple of the required "
                          "alignment."}, // DDERR_HEIGHTALIGN
    CodeText{0x8876005Fu, "The primary surface creation request does not match the existing primary "
                          "surface."}, // DDERR_INCOMPATIBLEPRIMARY
    CodeText{0x88760064u, "One or more of the capability bits passed to the callback function are "
                          "incorrect."},                                          // DDERR_INVALIDCAPS
    CodeText{0x8876006Eu, "DirectDraw does not support the provided clip list."}, // DDERR_INVALIDCLIPLIST
    CodeText{0x88760078u, "DirectDraw does not support the requested mode."},     // DDERR_INVALIDMODE
    CodeText{0x88760082u,
             "DirectDraw received a pointer that was an invalid DirectDraw object."}, // DDERR_INVALIDOBJECT
    CodeText{0x88760091u, "The pixel format was invalid as specified."}, // DDERR_INVALIDPIXELFORMAT
    CodeText{0x88760096u, "The provided rectangle was invalid."},        // DDERR_INVALIDRECT
    CodeText{0x887600A0u,
             "One or more surfaces are locked, preventing the operation."},           // DDERR_LOCKEDSURFACES
    CodeText{0x887600AAu, "No 3-D hardware or emulation is present."},                // DDERR_NO3D
    CodeText{0x887600B4u, "No alpha-acceleration hardware is present or available."}, // DDERR_NOALPHAHW
    CodeText{0x887600B5u, "There is no stereo hardware present or available."}, // DDERR_NOSTEREOHARDWARE
    CodeText{0x887600B6u,
             "There is no hardware present that supports stereo surfaces."},        // DDERR_NOSURFACELEFT
    CodeText{0x887600CDu, "No clip list is available."},                            // DDERR_NOCLIPLIST
    CodeText{0x887600D2u, "No color-conversion hardware is present or available."}, // DDERR_NOCOLORCONVHW
    CodeText{
        0x887600D4u,
        "A create function was called without the cooperative level being set first."}, // DDERR_NOCOOPERATIVELEVELSET
    CodeText{0x887600D7u, "The surface does not currently have a color key."},          // DDERR_NOCOLORKEY
    CodeText{0x887600DCu,
             "There is no hardware support for the destination color key."}, // DDERR_NOCOLORKEYHW
    CodeText{
        0x887600DEu,
        "DirectDraw support is not possible with the current display driver."}, // DDERR_NODIRECTDRAWSUPPORT
    CodeText{
        0x887600E1u,
        "The operation requires the application to have exclusive mode, but it does not."}, // DDERR_NOEXCLUSIVEMODE
    CodeText{0x887600E6u, "Flipping visible surfaces is not supported."},                   // DDERR_NOFLIPHW
    CodeText{0x887600F0u, "No GDI is present."},                                            // DDERR_NOGDI
    CodeText{0x887600FAu, "No mirroring hardware is present or available."}, // DDERR_NOMIRRORHW
    CodeText{0x887600FFu, "The requested item was not found."},              // DDERR_NOTFOUND
    CodeText{0x88760104u, "No overlay hardware is present or available."},   // DDERR_NOOVERLAYHW
    CodeText{0x8876010Eu, "The source and destination rectangles are on the same surface and overlap each "
                          "other."}, // DDERR_OVERLAPPINGRECTS
    CodeText{0x88760118u,
             "No appropriate raster-operation hardware is present or available."}, // DDERR_NORASTEROPHW
    CodeText{0x88760122u, "No rotation hardware is present or available."},        // DDERR_NOROTATIONHW
    CodeText{0x88760136u, "There is no hardware support for stretching."},         // DDERR_NOSTRETCHHW
    CodeText{
        0x8876013Cu,
        "The surface does not use a 4-bit palette, but the operation requires one."}, // DDERR_NOT4BITCOLOR
    CodeText{0x8876013Du, "The surface does not use a 4-bit color index palette, but the operation requires "
                          "one."}, // DDERR_NOT4BITCOLORINDEX
    CodeText{
        0x88760140u,
        "The surface does not use an 8-bit palette, but the operation requires one."}, // DDERR_NOT8BITCOLOR
    CodeText{0x8876014Au, "No texture-mapping hardware is present or available."},     // DDERR_NOTEXTUREHW
    CodeText{0x8876014Fu,
             "There is no hardware support for vertical blank-synchronized operations."}, // DDERR_NOVSYNCHW
    CodeText{0x88760154u, "There is no hardware support for z-buffers."},                 // DDERR_NOZBUFFERHW
    CodeText{0x8876015Eu, "The overlay surfaces cannot be z-layered, because the hardware does not support "
                          "it."}, // DDERR_NOZOVERLAYHW
    CodeText{
        0x88760168u,
        "The hardware needed for the requested operation has already been allocated."}, // DDERR_OUTOFCAPS
    CodeText{
        0x8876017Cu,
        "DirectDraw does not have enough display memory to perform the operation."}, // DDERR_OUTOFVIDEOMEMORY
    CodeText{0x8876017Eu, "The hardware does not support clipped overlays."},        // DDERR_OVERLAYCANTCLIP
    CodeText{
        0x88760180u,
        "Only one color key can be active on an overlay at a time."}, // DDERR_OVERLAYCOLORKEYONLYONEACTIVE
    CodeText{0x88760183u,
             "Access to the palette is refused because it is locked by another thread."}, // DDERR_PALETTEBUSY
    CodeText{0x88760190u, "No source color key is specified for this operation."}, // DDERR_COLORKEYNOTSET
    CodeText{
        0x8876019Au,
        "The surface is already attached to the surface it is being attached to."}, // DDERR_SURFACEALREADYATTACHED
    CodeText{0x887601A4u, "The surface is already a dependency of the surface it is being made a dependency "
                          "of."}, // DDERR_SURFACEALREADYDEPENDENT
    CodeText{0x887601AEu,
             "Access to the surface is refused because it is locked by another thread."}, // DDERR_SURFACEBUSY
    CodeText{0x887601B3u, "Access to the surface is refused because of an attempt to lock the primary "
                          "surface without support for it."}, // DDERR_CANTLOCKSURFACE
    CodeText{0x887601B8u,
             "Access to the surface is refused because the surface is obscured."}, // DDERR_SURFACEISOBSCURED
    CodeText{0x887601C2u, "Access to the surface is refused because its memory is gone; the surface must be "
                          "restored."},                                        // DDERR_SURFACELOST
    CodeText{0x887601CCu, "The requested surface is not attached."},           // DDERR_SURFACENOTATTACHED
    CodeText{0x887601D6u, "The height requested by DirectDraw is too large."}, // DDERR_TOOBIGHEIGHT
    CodeText{0x887601E0u, "The size requested by DirectDraw is too large, although the width and height may "
                          "each be valid."},                                  // DDERR_TOOBIGSIZE
    CodeText{0x887601EAu, "The width requested by DirectDraw is too large."}, // DDERR_TOOBIGWIDTH
    CodeText{0x887601FEu,
             "The pixel format requested is not supported by DirectDraw."}, // DDERR_UNSUPPORTEDFORMAT
    CodeText{
        0x88760208u,
        "The bitmask in the pixel format requested is not supported by DirectDraw."}, // DDERR_UNSUPPORTEDMASK
    CodeText{0x88760209u, "The specified stream contains invalid data."},             // DDERR_INVALIDSTREAM
    CodeText{0x88760219u, "A vertical blank is in progress."}, // DDERR_VERTICALBLANKINPROGRESS
    CodeText{0x8876021Cu, "The previous blit operation that is transferring information to or from this "
                          "surface is incomplete."},                       // DDERR_WASSTILLDRAWING
    CodeText{0x8876021Eu, "The surface requires the complex capability."}, // DDERR_DDSCAPSCOMPLEXREQUIRED
    CodeText{0x88760230u,
             "The provided rectangle was not horizontally aligned on a required boundary."}, // DDERR_XALIGN
    CodeText{0x88760231u, "The globally unique identifier passed to DirectDrawCreate is not a valid "
                          "DirectDraw driver identifier."}, // DDERR_INVALIDDIRECTDRAWGUID
    CodeText{0x88760232u, "A DirectDraw object representing this driver has already been created for this "
                          "process."}, // DDERR_DIRECTDRAWALREADYCREATED
    CodeText{0x88760233u, "Hardware-only DirectDraw object creation is not possible; the driver does not "
                          "support any hardware."}, // DDERR_NODIRECTDRAWHW
    CodeText{0x88760234u,
             "This process has already created a primary surface."}, // DDERR_PRIMARYSURFACEALREADYEXISTS
    CodeText{0x88760235u, "Software emulation is not available."},   // DDERR_NOEMULATION
    CodeText{0x88760236u,
             "The region passed to the clipper's clip-list method is too small."}, // DDERR_REGIONTOOSMALL
    CodeText{0x88760237u, "An attempt was made to set a clip list for a clipper that is already monitoring a "
                          "window handle."},                                // DDERR_CLIPPERISUSINGHWND
    CodeText{0x88760238u, "No clipper object is attached to the surface."}, // DDERR_NOCLIPPERATTACHED
    CodeText{0x88760239u, "Clipper notification requires a window handle, or no window handle was set as the "
                          "cooperative-level window."}, // DDERR_NOHWND
    CodeText{0x8876023Au, "DirectDraw is prevented from restoring state because the window handle has been "
                          "subclassed."}, // DDERR_HWNDSUBCLASSED
    CodeText{0x8876023Bu, "The cooperative-level window handle has already been set; it cannot be reset "
                          "while the process has surfaces or palettes."},    // DDERR_HWNDALREADYSET
    CodeText{0x8876023Cu, "No palette object is attached to this surface."}, // DDERR_NOPALETTEATTACHED
    CodeText{0x8876023Du, "There is no hardware support for 16- or 256-color palettes."}, // DDERR_NOPALETTEHW
    CodeText{0x8876023Eu,
             "A clipper is attached to the source surface passed to the fast blit."}, // DDERR_BLTFASTCANTCLIP
    CodeText{0x8876023Fu, "No blitter hardware is present."},                         // DDERR_NOBLTHW
    CodeText{0x88760240u, "No DirectDraw raster-operation hardware is available."},   // DDERR_NODDROPSHW
    CodeText{0x88760241u,
             "The overlay position was queried for a hidden overlay."}, // DDERR_OVERLAYNOTVISIBLE
    CodeText{
        0x88760242u,
        "The overlay position was queried for an overlay that has no destination."}, // DDERR_NOOVERLAYDEST
    CodeText{0x88760243u,
             "The position of the overlay on the destination is no longer legal."}, // DDERR_INVALIDPOSITION
    CodeText{
        0x88760244u,
        "An overlay component was called for a surface that is not an overlay."}, // DDERR_NOTAOVERLAYSURFACE
    CodeText{0x88760245u, "An attempt was made to set the cooperative level when it was already set to "
                          "exclusive."}, // DDERR_EXCLUSIVEMODEALREADYSET
    CodeText{0x88760246u,
             "An attempt was made to flip a surface that cannot be flipped."}, // DDERR_NOTFLIPPABLE
    CodeText{0x88760247u, "Primary and 3-D surfaces, or surfaces that are implicitly created, cannot be "
                          "duplicated."}, // DDERR_CANTDUPLICATE
    CodeText{0x88760248u, "An attempt was made to unlock a surface that was not locked."}, // DDERR_NOTLOCKED
    CodeText{0x88760249u, "Windows cannot create any more device contexts."},      // DDERR_CANTCREATEDC
    CodeText{0x8876024Au, "No device context was ever created for this surface."}, // DDERR_NODC
    CodeText{
        0x8876024Bu,
        "This surface cannot be restored because it was created in a different mode."}, // DDERR_WRONGMODE
    CodeText{
        0x8876024Cu,
        "The surface cannot be restored because it is an implicitly created surface."}, // DDERR_IMPLICITLYCREATED
    CodeText{0x8876024Du, "The surface being used is not a palette-based surface."}, // DDERR_NOTPALETTIZED
    CodeText{0x8876024Eu, "The display is currently in an unsupported mode."},       // DDERR_UNSUPPORTEDMODE
    CodeText{0x8876024Fu,
             "No mipmap-capable texture mapping hardware is present or available."}, // DDERR_NOMIPMAPHW
    CodeText{0x88760250u, "The surface was of the wrong type."},              // DDERR_INVALIDSURFACETYPE
    CodeText{0x88760258u, "The device does not support optimized surfaces."}, // DDERR_NOOPTIMIZEHW
    CodeText{0x88760259u, "The surface is an optimized surface, but it has not yet been allocated any "
                          "memory."}, // DDERR_NOTLOADED
    CodeText{0x8876025Au, "An attempt was made to create or set a device window without first setting the "
                          "focus window."}, // DDERR_NOFOCUSWINDOW
    CodeText{0x8876025Bu,
             "An attempt was made to do this operation on a mipmap sublevel."}, // DDERR_NOTONMIPMAPSUBLEVEL
    CodeText{0x8876026Cu,
             "A device context has already been returned for this surface."}, // DDERR_DCALREADYCREATED
    CodeText{0x88760276u, "An attempt was made to allocate non-local video memory from a device that does "
                          "not support it."},                             // DDERR_NONONLOCALVIDMEM
    CodeText{0x88760280u, "An attempt to page-lock a surface failed."},   // DDERR_CANTPAGELOCK
    CodeText{0x88760294u, "An attempt to page-unlock a surface failed."}, // DDERR_CANTPAGEUNLOCK
    CodeText{
        0x887602A8u,
        "An attempt was made to page-unlock a surface with no outstanding page locks."}, // DDERR_NOTPAGELOCKED
    CodeText{0x887602B2u,
             "There is more data available than the specified buffer size can hold."}, // DDERR_MOREDATA
    CodeText{0x887602B3u, "The data has expired and is therefore no longer valid."},   // DDERR_EXPIRED
    CodeText{0x887602B4u, "The mode test has finished executing."},                    // DDERR_TESTFINISHED
    CodeText{0x887602B5u, "The mode test has switched to a new mode."},                // DDERR_NEWMODE
    CodeText{0x887602B6u, "A Direct3D object has not yet been created."}, // DDERR_D3DNOTINITIALIZED
    CodeText{0x887602B7u, "The video port is not active."},               // DDERR_VIDEONOTACTIVE
    CodeText{
        0x887602B8u,
        "The mode test failed because the monitor's capabilities are not known."}, // DDERR_NOMONITORINFORMATION
    CodeText{
        0x887602B9u,
        "The mode test failed because the display driver does not enumerate modes."}, // DDERR_NODRIVERSUPPORT
    CodeText{
        0x887602BBu,
        "Surfaces created by one DirectDraw device cannot be used directly by another."}, // DDERR_DEVICEDOESNTOWNSURFACE
};

} // namespace

// Finds the text by binary search and always gives a non-empty view, with fixed text standing in
// for codes that have no row. It allocates nothing, and the caller may keep the result as long as
// it likes because both outcomes point at string literals. Tracing 0x88760078: the search stops on
// the row with that code, the equality check passes, and the result is "DirectDraw does not
// support the requested mode."
std::string_view DirectDrawErrorDescription(std::uint32_t code) {
    // Gives the first row whose code is not less than the one asked for, in about seven
    // comparisons for a table of this size. The comparator takes a row on the left and a bare code
    // on the right, so no dummy row has to be built for the search. A row out of order would not
    // fail to compile; the search could simply step past it, or past its neighbours, and report
    // known codes as unrecognized. If a code stood in two rows, the earlier one would be found.
    const auto* it = std::lower_bound(kDescriptions.begin(), kDescriptions.end(), code,
                                      [](const CodeText& entry, std::uint32_t c) { return entry.code < c; });
    // The search alone does not prove a match. A code above the last row, such as 0x887602BC,
    // gives the end position, which must be tested first because there is no row there to read. A
    // code in a gap lands on the next larger row: 0x88760006 stops at 0x8876000A, and without the
    // equality test it would be given that row's text about attaching surfaces. The same happens
    // to 1, which stops at 0x80004001.
    if (it == kDescriptions.end() || it->code != code) return "Unrecognized error value.";
    return it->text;
}

// Puts the number in the message as well as the description, so a code without a row can still be
// identified from the text alone. For 0x887600E1 the result is "DirectDraw call failed: 887600E1",
// a carriage return, and the sentence about exclusive mode. For 0x88760006 the first part ends in
// 88760006 and the second is the unrecognized text.
std::string DirectDrawErrorMessage(std::uint32_t code) {
    // A 32-bit value needs at most eight hexadecimal digits plus the terminating null, nine
    // characters, so the output always fits.
    char hex[16];
    // Writes upper-case digits with no "0x" prefix and no leading zeros, so 0x8007000E becomes
    // "8007000E" while 0 becomes just "0". The cast makes the argument exactly the type that %X
    // expects, which matters because a variadic call does not convert it.
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(code));
    std::string message = "DirectDraw call failed: ";
    message += hex;
    // A lone carriage return, with no line feed after it. Code that splits the message on '\n'
    // will see a single line.
    message += '\r';
    // Appends by the view's own length, so the description is copied into the message and the
    // result no longer depends on the table.
    message += DirectDrawErrorDescription(code);
    return message;
}

// The base class is initialised before code_, so the message has to be built from the parameter;
// reading the member there would use a value not yet set. The base keeps its own copy of the text,
// so the temporary string may go away. The code is stored separately to let a handler compare
// numbers instead of parsing the message. Nothing checks that the code means failure: passing 0
// would produce a message saying the request completed successfully, so callers test the result
// before throwing.
EDirectDrawError::EDirectDrawError(std::uint32_t code)
    : EDelphiDirectDrawError(DirectDrawErrorMessage(code)), code_(code) {}

} // namespace vt
