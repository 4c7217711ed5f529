#include "app/imageview/annotation_edit.h"

#include <cmath>

#include "support/annotation/draw_text.h"

namespace kep {
namespace {

Point Rounded(double x, double y) {
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

bool IsParallelLine(const CDrawText& annotation, const AnnotationEdit& edit) {
    return edit.parallel && annotation.kind == AnnotationKind::Line;
}

}  // namespace

void ApplyAnnotationEdit(CDrawTextList& list, std::size_t picked, const AnnotationEdit& edit) {
    if (picked >= list.size())
        return;
    const CDrawTextList::Change change{list};
    CDrawText& annotation = list[picked];
    const double dx = annotation.end.x - annotation.start.x;
    const double dy = annotation.end.y - annotation.start.y;
    const double length = std::hypot(dx, dy);
    switch (edit.kind) {
    case AnnotationEditKind::Move:
        // A line of no length has no direction to slide along, and stays.
        if (IsParallelLine(annotation, edit)) {
            if (length > 0)
                annotation.Move(Rounded(edit.offsetX * dx / length, edit.offsetX * dy / length));
        } else {
            annotation.Move({edit.offsetX, edit.offsetY});
        }
        return;
    case AnnotationEditKind::Duplicate: {
        CDrawText copy = annotation;
        if (IsParallelLine(annotation, edit)) {
            // The picked line moves across itself, and the copy stays where the line was.
            const double a = std::atan2(annotation.start.y - annotation.end.y,
                                        annotation.end.x - annotation.start.x);
            annotation.Move(Rounded(edit.offsetX * std::sin(a), edit.offsetX * std::cos(a)));
        } else {
            copy.Move({edit.offsetX, -edit.offsetY});
        }
        list.AddTail(std::move(copy));
        return;
    }
    case AnnotationEditKind::Grid: {
        const CDrawText original = annotation;
        for (int row = 0; row < edit.rows; ++row) {
            for (int column = 0; column < edit.columns; ++column) {
                if (row == 0 && column == 0)
                    continue;
                CDrawText copy = original;
                copy.Move({column * edit.offsetX, -row * edit.offsetY});
                list.AddTail(std::move(copy));
            }
        }
        return;
    }
    }
}

}  // namespace kep
