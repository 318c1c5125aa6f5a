#include "model/PropertyChangeEvent.h"

const QString PropertyChangeEvent::PROPERTY_CHANGE = QStringLiteral("propertyChange");
