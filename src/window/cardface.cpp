/*
 * Shows a picture on a card button, sizing the icon to any non-null picture.
 */
#include "cardface.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

void setCardPicture(QPushButton* card, const QPixmap& picture)
{
    card->setIcon(QIcon(picture));
    if (!picture.isNull())
        card->setIconSize(picture.size());
}
