/*
 * Stacks an image and a text in a plain widget and wraps that in a CInkWell, which alone reacts to
 * the tap. Sizes are scaled at the moment of the call.
 */
#include "ui/custom/icon_over_label.h"

#include "core/widgets/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/row_parts.h"

#include <QVBoxLayout>

CInkWell *iconOverLabel(const QString &imagePath, const QString &label, const QString &objectName,
                        std::function<void()> onTap, const IconOverLabelStyle &style) {
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, DesignUnits::h(style.padding), 0, DesignUnits::h(style.padding));
    column->setSpacing(DesignUnits::h(style.spacing));
    CustomIconButton::Options options;
    options.iconSize = QSizeF(style.iconSize, style.iconSize);
    auto *image = new CustomIconButton(imagePath, {}, options);
    image->setObjectName(objectName + QStringLiteral("Icon"));
    // Both sides use the width scale, so the image stays square even where the height scale
    // differs.
    image->setFixedSize(DesignUnits::w(style.iconSize), DesignUnits::w(style.iconSize));
    // A press on the image has to reach the tap area around it; the label is set the same way by
    // rowText.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addWidget(rowText(label, style.fontSize, style.color, objectName + QStringLiteral("Label"),
                              QStringLiteral("Medium"), Qt::AlignHCenter));
    // The face was made without a parent and is handed over here, once it is complete.
    auto *button = new CInkWell(face, std::move(onTap));
    button->setObjectName(objectName);
    return button;
}
