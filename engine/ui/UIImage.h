#pragma once

#include "engine/ui/Graphic.h"

namespace Brindlewood::Engine {

class Image;

// A picture in an interface canvas, stretched over the graphic's rectangle (or fitted into
// it with preserveAspect). Without a picture the rectangle is filled with the colour.
class UIImage : public Graphic {
public:
    const Image* image() const { return _image; }
    void SetImage(const Image* image) { _image = image; }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    void DrawGraphic(const DrawContext& context) override;

private:
    const Image* _image = nullptr;
    bool _preserveAspect = false;
};

}  // namespace Brindlewood::Engine
