#ifndef COMPLETEWAVE_H
#define COMPLETEWAVE_H

class QString;

// Whether the file holds a WAV sound whole: a header that Qt's decoder reads
// and every byte of sound that the header announces. Qt 6.4 waits for ever to
// load anything less (an empty file, one cut short or still being written),
// and from then on deleting any sound effect waits for that load: for ever.
bool isCompleteWave(const QString& path);

#endif // COMPLETEWAVE_H
