// Precompiled headers for targets that use Qt Widgets.
#pragma once
#ifdef __cplusplus
#include "orvik_pch.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>
#endif
