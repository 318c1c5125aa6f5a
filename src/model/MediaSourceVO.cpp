#include "model/MediaSourceVO.h"

const QString MediaSourceVO::MY_LIBRARY = QStringLiteral("MyLibrary");
const QString MediaSourceVO::MY_COMPUTERS = QStringLiteral("MyComputers");
const QString MediaSourceVO::FAMILY_LIBRARY = QStringLiteral("FamilyLibrary");
const QString MediaSourceVO::EXTERNAL_STORAGE = QStringLiteral("ExternalStorage");
