#ifndef REQUESTREADER_H
#define REQUESTREADER_H

#include <QThread>

class SoundBank;

// Reads the requests to play from standard input, on a thread of its own
// since the event loop cannot wait on a pipe everywhere: paths relative to the
// working directory, each ended by a NUL byte, which no path holds. Each path
// reaches the bank on the bank's thread. At the end of the input the process
// ends at once.
class RequestReader : public QThread
{
public:
    explicit RequestReader(SoundBank* bank) : bank(bank) {}

protected:
    void run() override;

private:
    SoundBank* bank;
};

#endif // REQUESTREADER_H
