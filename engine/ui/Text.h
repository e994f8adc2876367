// A UI text: a string drawn in its rect with a font size (canvas units), an
// alignment inside the rect and a colour with alpha. Lines break at '\n' and
// where a line would leave the rect's width; the renderer uses the one UI font.
#pragma once
#include <string>
#include "engine/ui/Graphic.h"
#include "engine/ui/UITypes.h"

namespace ec {

class Text : public Graphic {
    EC_COMPONENT(Text)
public:
    GraphicKind Kind() const override { return GraphicKind::Text; }
    void Read(Fields& f) override;

    const std::string& String() const { return text; }
    void SetText(std::string s) { text = std::move(s); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float size) { fontSize = size; }
    TextAlignment Alignment() const { return alignment; }

private:
    std::string text;
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

}  // namespace ec
