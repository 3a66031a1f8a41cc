/*
 * Holds the base theme's settings for a list row as a plain value that QML reads by property name
 * and C++ by field.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// The base theme's list-row look.
class NorvikListTileStyle
{
    // A new field stays invisible to QML until it gets its own Q_PROPERTY line here.
    Q_GADGET
    QML_VALUE_TYPE(norvikListTileStyle)
    Q_PROPERTY(bool dense MEMBER dense FINAL)
    Q_PROPERTY(double radius MEMBER radius FINAL)
    Q_PROPERTY(QColor selectedColor MEMBER selectedColor FINAL)
    Q_PROPERTY(QColor selectedTileColor MEMBER selectedTileColor FINAL)
    Q_PROPERTY(double contentPadding MEMBER contentPadding FINAL)
    Q_PROPERTY(double horizontalTitleGap MEMBER horizontalTitleGap FINAL)
    Q_PROPERTY(double minVerticalPadding MEMBER minVerticalPadding FINAL)
    Q_PROPERTY(double minLeadingWidth MEMBER minLeadingWidth FINAL)
    Q_PROPERTY(double densityHorizontal MEMBER densityHorizontal FINAL)
    Q_PROPERTY(double densityVertical MEMBER densityVertical FINAL)
public:
    // Each field has a default and none is optional, so a default-constructed style is complete
    // and needs no has-flag.
    bool dense = true;
    double radius = 5;
    QColor selectedColor = QColor::fromRgba(0xFFFFFFFF);
    QColor selectedTileColor = QColor::fromRgba(0xFF90CAF9);
    double contentPadding = 5;
    double horizontalTitleGap = 0;
    double minVerticalPadding = 0;
    double minLeadingWidth = 0;
    double densityHorizontal = 0;
    double densityVertical = -4;

    // Compares field by field, so a field added later takes part without a change here.
    bool operator==(const NorvikListTileStyle &) const = default;
};

} // namespace norvik
