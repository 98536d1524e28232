/*
 * Shows one stored colour value as a tool button. ShowValue redraws the icon and tooltip from the
 * current palette, so values that stand for palette colours follow palette changes. A click, or
 * "Other Color..." in the arrow menu, runs ChooseColor. ChooseColor asks the shared picker, or the
 * Qt colour dialog when no picker is set, and stores the answer through SetValue. The arrow menu
 * lists the desktop colours and is rebuilt each time it opens.
 */
#include "settings/ui/ColorSwatch.h"

#include "settings/SettingsColors.h"
#include "settings/Translation.h"

#include <QColorDialog>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

TColorSwatch::ColorPicker &picker()
{
    // One picker serves every swatch; it stays empty until SetColorPicker installs one.
    static TColorSwatch::ColorPicker p;
    return p;
}

QIcon colorIcon(const QColor &color, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    // The one-pixel gray frame keeps a colour that is close to the button's background visible.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

} // namespace

TColorSwatch::TColorSwatch(QWidget *parent)
    : QToolButton(parent)
{
    setPopupMode(QToolButton::MenuButtonPopup);
    setIconSize(QSize(40, 14));
    auto *menu = new QMenu(this);
    setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Rebuilt on every opening, so the check mark follows m_value and the icons use the
        // palette of that moment.
        menu->clear();
        menu->addAction(Tr("Other Color..."), this, &TColorSwatch::ChooseColor);
        menu->addSeparator();
        for (const SettingsColors::SystemColor &c : SettingsColors::SystemColors()) {
            const int value = SettingsColors::SystemValue(c.index);
            QAction *item =
                menu->addAction(colorIcon(SettingsColors::ToColor(value, palette()), QSize(16, 12)),
                                Tr(c.name), this, [this, value] { SetValue(value); });
            item->setCheckable(true);
            item->setChecked(value == m_value);
        }
    });
    connect(this, &QToolButton::clicked, this, &TColorSwatch::ChooseColor);
    ShowValue();
}

void TColorSwatch::SetColorPicker(ColorPicker p)
{
    picker() = std::move(p);
}

void TColorSwatch::SetValue(int value, int fallback)
{
    m_value = SettingsColors::IsValid(value) ? value : fallback;
    ShowValue();
}

void TColorSwatch::ChooseColor()
{
    QColor color = SettingsColors::ToColor(m_value, palette());
    bool ok = false;
    if (picker()) {
        ok = picker()(this, color);
    } else {
        const QColor chosen = QColorDialog::getColor(color, this);
        ok = chosen.isValid();
        color = chosen;
    }
    if (ok && color.isValid())
        SetValue(SettingsColors::FromColor(color));
}

void TColorSwatch::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    // Values tied to palette colours look different under a new palette, so the icon is redrawn.
    if (event->type() == QEvent::PaletteChange)
        ShowValue();
}

void TColorSwatch::ShowValue()
{
    const QColor color = SettingsColors::ToColor(m_value, palette());
    setIcon(colorIcon(color, iconSize()));
    setToolTip(color.name());
}
