#ifndef CARDFACE_H
#define CARDFACE_H

class QPixmap;
class QPushButton;

// Every picture a card shows goes through here, so that the card's icon always
// tells which face is up. The picture is drawn at its own size.
void setCardPicture(QPushButton* card, const QPixmap& picture);

#endif // CARDFACE_H
