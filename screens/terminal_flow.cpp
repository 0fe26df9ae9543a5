/*
 * Builds the bytes that draw a picture in the text flow and later redraw it in place. Bytes fits
 * the picture, encodes it and records its form and rows; the next call's BackToItsTop uses that
 * record to move up and erase. The record is right only if the returned bytes are written and the
 * cursor is still where they left it. Forget drops the record once the picture is gone.
 */
#include "screens/terminal_flow.h"

#include <algorithm>
#include <exception>

#include "pictures/character_plot.h"
#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "text/control_sequences.h"

namespace screens {

namespace {

// The caption's line as it is written below the picture.
std::string CaptionLine(const std::string& caption, int columns) {
    std::string bytes;
    bytes += text::ResetAttributes;
    bytes += FitToColumns(caption, columns);
    bytes += "\n";
    return bytes;
}

}  // namespace

// Steps over whole characters by skipping continuation bytes (10xxxxxx), so none is cut in half:
// "aéb" in 2 columns keeps 3 bytes. Zero or fewer columns give an empty text.
std::string FitToColumns(const std::string& text, int columns) {
    std::size_t end = 0;
    for (int shown = 0; end < text.size() && shown < columns; ++shown) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

std::string FlowPictures::Bytes(const graph::Frame& frame, std::span<const graph::Text> texts,
                                const std::string& caption, const terminal_layout::Terminal& terminal,
                                const graph::Colours& colours, bool trueColour) {
    // Counted in bytes, so never less than the characters: where the columns are unknown, FitFlow
    // takes it as the width and nothing is cut.
    const int captionLength = static_cast<int>(caption.size());
    terminal_layout::Flow fit = terminal_layout::FitFlow(form_, terminal, captionLength);
    // The way back to the picture before, first.
    std::string bytes = written_ ? BackToItsTop() : std::string();
    std::string picture;
    try {
        picture = Encoded(frame, texts, fit, colours, trueColour);
    } catch (const std::exception&) {
        form_ = Graphics::TextCells;  // as on the alternate screen: the next form, for the rest of the run
        // Fitted again, since a fit for an image need not hold the plot's columns and rows.
        fit = terminal_layout::FitFlow(form_, terminal, captionLength);
        picture = Encoded(frame, texts, fit, colours, trueColour);
    }
    const auto plotRows = static_cast<int>(std::count(picture.begin(), picture.end(), '\n'));
    bytes += picture;
    if (!caption.empty()) bytes += CaptionLine(caption, fit.captionColumns);
    written_ = true;
    // The fitted form, not form_: FitFlow turns sixel into text cells where the area is too
    // narrow.
    writtenForm_ = fit.form;
    // With cells 16 pixels high, a sixel image at scale 1 takes 480 / 16 = 30 rows, plus one, plus
    // one for a caption: 32.
    rows_ = terminal_layout::FlowRows(fit, terminal, plotRows, !caption.empty());
    return bytes;
}

void FlowPictures::Forget() {
    written_ = false;
    rows_.reset();
}

std::string FlowPictures::Encoded(const graph::Frame& frame, std::span<const graph::Text> texts,
                                  const terminal_layout::Flow& fit, const graph::Colours& colours,
                                  bool trueColour) const {
    switch (fit.form) {
        case Graphics::Sixel: return EncodeSixelAtCursor(frame, fit.scale, colours) + "\n";
        case Graphics::Kitty: return EncodeKittyAtCursor(frame, fit.columns, fit.rows, fit.scale, colours) + "\n";
        case Graphics::TextCells: return EncodeCharacterPlot(frame, fit.columns, fit.rows, trueColour, texts, colours);
    }
    return {};
}

std::string FlowPictures::BackToItsTop() const {
    std::string bytes;
    if (!rows_) {
        if (writtenForm_ == Graphics::Kitty) bytes += KittyDeleteOnScreen();
        bytes += text::CursorHome;
        bytes += text::EraseScreen;
        return bytes;
    }
    // Terminals take an upward move of 0 as 1, so zero rows need only the carriage return.
    if (*rows_ > 0) text::AppendCursorUpToLineStart(bytes, *rows_);
    else bytes += "\r";
    // After the move up, because this deletion goes by the cursor's position.
    if (writtenForm_ == Graphics::Kitty) bytes += KittyDeleteAtCursor();
    bytes += text::EraseBelow;
    return bytes;
}

}  // namespace screens
