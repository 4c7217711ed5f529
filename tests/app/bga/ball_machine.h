// An image-only machine whose camera looks down on balls, and an operator who clicks on them.
#pragma once

#include <QTest>
#include <string>
#include <utility>

#include "app/imageview/image_view.h"
#include "sim/part.h"
#include "tests/kit/app/program_test.h"

namespace kep {

class BallMachine : public ProgramTest {
protected:
    /// The stage stands over `at`, which the image's centre shows.
    void StartOver(Part part, PartPoint at, std::string profile = {}) {
        Start({.model = 30,
               .typeCode = 10,
               .simulated = true,
               .part = std::move(part),
               .profile = std::move(profile)});
        Stage().JumpTo({at.x, at.y, Stage().FlyPos(kAxisZ).value_or(0.0)});
        Engine().UpdateFlyMoveThreadPos();
    }

    static Point ImageCentre() {
        return {Camera().GetImageWidth() / 2, Camera().GetImageHeight() / 2};
    }

    /// Where the picture has that pixel.
    static void ClickImage(Point pixel) {
        CImageView& view = *Doc().FindView<CImageView>();
        QApplication::processEvents();
        view.Client().repaint();
        QTest::mouseClick(&view.Client(), Qt::LeftButton, {},
                          {view.ImageToClientX(pixel.x), view.ImageToClientY(pixel.y)});
    }
};

}  // namespace kep
