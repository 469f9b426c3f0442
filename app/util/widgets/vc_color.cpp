/*
 * Builds the signature gradient in unit coordinates, so one brush fits an area of any size.
 */
#include "util/widgets/vc_color.h"

QLinearGradient VCColor::sigGrad1() {
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(0xFF10E39D));
    gradient.setColorAt(1, QColor(0xFF10D0DE));
    return gradient;
}
