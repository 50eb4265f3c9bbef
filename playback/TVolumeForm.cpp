#include "playback/TVolumeForm.h"

TVolumeForm::TVolumeForm(QWidget* owner) : QDialog(owner) { setObjectName(QStringLiteral("VolumeForm")); }

TVolumeForm::~TVolumeForm() = default;
