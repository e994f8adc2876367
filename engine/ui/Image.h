// A UI image: a rectangle of its colour, or of a sprite tinted by its colour.
// A Filled image shows only the part its fill amount (0..1) asks for, the way
// its fill method says (Horizontal from the left or right edge, Vertical from
// the bottom or top, Radial from the origin corner or edge, clockwise or not).
// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 0 bottom,
// 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left.
// A Simple image ignores the fill. Hit testing always uses the whole rect.
// In data files the image type is the field "imageType" ("type" names the
// component).
#pragma once
#include <string>
#include "engine/ui/Graphic.h"
#include "engine/ui/UITypes.h"

namespace ec {

class Image : public Graphic {
    EC_COMPONENT(Image)
public:
    GraphicKind Kind() const override { return GraphicKind::Image; }
    void Read(Fields& f) override;

    // Sprite name (a file of the art); empty: a plain coloured rectangle.
    const std::string& Sprite() const { return sprite; }
    void SetSprite(std::string name) { sprite = std::move(name); }
    ImageType Type() const { return type; }
    void SetType(ImageType t) { type = t; }
    ec::FillMethod FillMethod() const { return fillMethod; }
    void SetFillMethod(ec::FillMethod m) { fillMethod = m; }
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int origin) { fillOrigin = origin; }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool cw) { fillClockwise = cw; }
    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return preserveAspect; }

private:
    std::string sprite;
    ImageType type = ImageType::Simple;
    ec::FillMethod fillMethod = ec::FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
};

}  // namespace ec
