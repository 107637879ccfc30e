// Rendering of video memory and the text screen into colour-index images.
#include "private/frontend_render.h"

#include "platform/frontend.h"

namespace platform {
namespace {

// Keeps the one font pointer in a function-local static and hands it out by reference, so the
// setter assigns through the same slot the getter reads. It is null until a font is set.
const uint8_t*& font_slot() {
    static const uint8_t* font = nullptr;
    return font;
}

// Every pixel is zeroed, even when the size stays the same, so only whole-screen renders may call
// this; a partial update would lose the rows it does not redraw.
void resize(FrameImage& image, int width, int height) {
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
}

}  // namespace

void set_text_mode_font(const uint8_t* glyphs_8x16_cp437) { font_slot() = glyphs_8x16_cp437; }
const uint8_t* text_mode_font() { return font_slot(); }

namespace {

// Redraws rows first to last, both included, in an image that must already have the full VGA size;
// neither bound is checked here.
void vga_rows(const VideoMemory& memory, FrameImage& image, int first, int last) {
    uint8_t* out = image.pixels.data() + static_cast<size_t>(first) * VGA_WIDTH;
    // VGA rows follow each other without gaps, so one running offset covers them all. The output
    // stays in step because each byte yields eight pixels.
    for (int offset = first * VIDEO_BYTES_PER_LINE; offset < (last + 1) * VIDEO_BYTES_PER_LINE; ++offset) {
        const uint8_t p0 = memory.vga_planes[0][offset], p1 = memory.vga_planes[1][offset];
        const uint8_t p2 = memory.vga_planes[2][offset], p3 = memory.vga_planes[3][offset];
        // Bit 7 is the leftmost pixel. Plane n supplies bit n of the colour index: a dot set in
        // planes 0 and 2 only gives 1 + 4 = 5.
        for (int bit = 7; bit >= 0; --bit)
            *out++ = static_cast<uint8_t>(((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) | (((p2 >> bit) & 1) << 2) |
                                          (((p3 >> bit) & 1) << 3));
    }
}

void hercules_rows(const VideoMemory& memory, FrameImage& image, int first, int last) {
    uint8_t* out = image.pixels.data() + static_cast<size_t>(first) * HERCULES_WIDTH;
    for (int y = first; y <= last; ++y) {
        // Hercules memory interleaves its scan lines, so the start of each row is looked up
        // instead of carrying on from the row above.
        const int row = hercules_byte_offset(0, y);
        for (int column = 0; column < VIDEO_BYTES_PER_LINE; ++column) {
            const uint8_t byte = memory.hercules[row + column];
            for (int bit = 7; bit >= 0; --bit) *out++ = (byte >> bit) & 1 ? HERCULES_LIT : HERCULES_DARK;
        }
    }
}

}  // namespace

void render_vga(const VideoMemory& memory, FrameImage& image) {
    resize(image, VGA_WIDTH, VGA_HEIGHT);
    vga_rows(memory, image, 0, VGA_HEIGHT - 1);
}

void render_hercules(const VideoMemory& memory, FrameImage& image) {
    resize(image, HERCULES_WIDTH, HERCULES_HEIGHT);
    hercules_rows(memory, image, 0, HERCULES_HEIGHT - 1);
}

// Without a font the cells stay background, but the cursor is still drawn when its position lies
// on the screen.
void render_text(const TextScreen& screen, const uint8_t* font, FrameImage& image) {
    resize(image, TEXT_COLUMNS * TEXT_GLYPH_WIDTH, TEXT_ROWS * TEXT_GLYPH_HEIGHT);
    image.pixels.assign(image.pixels.size(), TEXT_BACKGROUND);
    auto set = [&image](int x, int y) { image.pixels[static_cast<size_t>(y) * image.width + x] = TEXT_FOREGROUND; };
    if (font) {
        for (int row = 0; row < TEXT_ROWS; ++row)
            for (int column = 0; column < TEXT_COLUMNS; ++column) {
                // The cast keeps codes above 127 from indexing before the font where char is
                // signed: code 0xB0 must select byte 176 * 16 = 2816, not -80 * 16.
                const uint8_t* glyph = font + static_cast<uint8_t>(screen.cells[row][column]) * TEXT_GLYPH_HEIGHT;
                for (int line = 0; line < TEXT_GLYPH_HEIGHT; ++line)
                    for (int dot = 0; dot < TEXT_GLYPH_WIDTH; ++dot)
                        if (glyph[line] & (0x80 >> dot))
                            set(column * TEXT_GLYPH_WIDTH + dot, row * TEXT_GLYPH_HEIGHT + line);
            }
    }
    // The text-mode cursor: the two bottom lines of its cell, as the BIOS shapes it.
    if (screen.cursor_row >= 0 && screen.cursor_row < TEXT_ROWS && screen.cursor_column >= 0 &&
        screen.cursor_column < TEXT_COLUMNS)
        for (int line = TEXT_GLYPH_HEIGHT - 2; line < TEXT_GLYPH_HEIGHT; ++line)
            for (int dot = 0; dot < TEXT_GLYPH_WIDTH; ++dot)
                set(screen.cursor_column * TEXT_GLYPH_WIDTH + dot, screen.cursor_row * TEXT_GLYPH_HEIGHT + line);
}

void render_current_screen(FrameImage& image) {
    switch (video_mode()) {
    case VideoMode::vga_graphics: render_vga(video_memory_view(), image); break;
    case VideoMode::hercules_graphics: render_hercules(video_memory_view(), image); break;
    case VideoMode::text: render_text(text_screen(), text_mode_font(), image); break;
    }
}

int screen_height(VideoMode mode) {
    return mode == VideoMode::vga_graphics ? VGA_HEIGHT
           : mode == VideoMode::hercules_graphics ? HERCULES_HEIGHT
                                                   : TEXT_ROWS * TEXT_GLYPH_HEIGHT;
}

// Redraws just the given rows when the image already fits the current graphics mode, otherwise the
// whole screen, ignoring first and last. On the partial path the caller must keep both within the
// image.
void render_current_rows(FrameImage& image, int first, int last) {
    const VideoMode mode = video_mode();
    const int width = mode == VideoMode::text ? TEXT_COLUMNS * TEXT_GLYPH_WIDTH : VGA_WIDTH;
    const int height = screen_height(mode);
    // A switch from VGA to Hercules changes the height from 480 to 400 and so forces a full
    // render. Text has no row-wise renderer and is drawn whole each time.
    if (image.width != width || image.height != height || mode == VideoMode::text) {
        render_current_screen(image);
        return;
    }
    if (mode == VideoMode::vga_graphics) vga_rows(video_memory_view(), image, first, last);
    else hercules_rows(video_memory_view(), image, first, last);
}

}  // namespace platform
