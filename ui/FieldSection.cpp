#include "ui/FieldSection.h"

FieldSection::FieldSection(const QString& heading, QWidget* parent) : QWidget(parent) {
    setAccessibleName(heading);
}
