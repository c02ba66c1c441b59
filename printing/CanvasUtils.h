#pragma once
// Measuring and drawing text with one arithmetic: with DrawingEnabled off the helpers draw
// nothing but move every position exactly as when they draw.
#include "platform/Canvas.h"

#include <string>

extern bool DrawingEnabled;

// Turns DrawingEnabled off for its lifetime (a measuring pass), then back on.
class MeasuringPass {
public:
    MeasuringPass() { DrawingEnabled = false; }
    ~MeasuringPass() { DrawingEnabled = true; }
    MeasuringPass(const MeasuringPass&) = delete;
    MeasuringPass& operator=(const MeasuringPass&) = delete;
};

void SetCanvasFont(platform::Canvas& canvas, const std::string& name, int points, unsigned style);
int CanvasTextWidth(platform::Canvas& canvas, const std::string& text);
int CanvasTextHeight(platform::Canvas& canvas, const std::string& text);
int LineHeight(platform::Canvas& canvas); // height of "S"
void DrawFrame(platform::Canvas& canvas, int x1, int y1, int x2, int y2);
void FramedTextOut(platform::Canvas& canvas, int x, int y, const std::string& text);
void TextOutAdvance(platform::Canvas& canvas, int& x, int y, const std::string& text);
// '~' is a hard space: written as a space, never a break.
void WrappedTextOut(platform::Canvas& canvas, int left, int& x, int& y, int right, const std::string& text);
