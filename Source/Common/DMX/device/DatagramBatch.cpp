/*
 * Lets one thread gather several datagrams and hand them to the system together. A sender looks up
 * its thread's batch with getCurrent and queues through add, which enters one lock per datagram.
 * sendFrom sends the filled entries and leaves those locks, so it must run on the thread that
 * added them.
 */
#include "DatagramBatch.h"

#include <cerrno>

namespace
{
    // One pointer per thread: a batch set on one thread is not seen by senders on another.
    thread_local DatagramBatch* currentBatch = nullptr;
}

DatagramBatch* DatagramBatch::getCurrent() noexcept
{
    return currentBatch;
}

void DatagramBatch::collectInto (DatagramBatch* batch) noexcept
{
    currentBatch = batch;
}

bool DatagramBatch::add (const UDPDestination& destination, const void* data, int numBytes, juce::CriticalSection& heldLock)
{
    if (isFull() || ! destination.isResolved() || data == nullptr || numBytes <= 0)
        return false;

    heldLock.enter();

    auto& v = vectors[(size_t) size];
    v.iov_base = const_cast<void*> (data);
    v.iov_len = (size_t) numBytes;

    // The header points at v and at the destination's own address, so the destination too must
    // stay unchanged until sendFrom.
    auto& m = messages[(size_t) size];
    m = {};
    m.msg_hdr.msg_name = const_cast<sockaddr*> (destination.getAddress());
    m.msg_hdr.msg_namelen = UDPDestination::getAddressLength();
    m.msg_hdr.msg_iov = &v;
    m.msg_hdr.msg_iovlen = 1;

    locks[(size_t) size] = &heldLock;
    ++size;
    return true;
}

int DatagramBatch::sendFrom (int socketHandle)
{
    int sent = 0;

    if (socketHandle >= 0)
    {
        // sendmmsg stops at the first datagram that fails and reports it on
        // the next call: skip that one and go on with the rest.
        for (int next = 0; next < size;)
        {
            // With 5 queued and 2 sent, the next call starts at message 2 and offers 3.
            const int n = ::sendmmsg (socketHandle, messages.data() + next, (unsigned int) (size - next), 0);

            if (n > 0)
            {
                sent += n;
                next += n;
            }
            else if (n < 0 && errno == EINTR)
            {
                continue;
            }
            else
            {
                ++next;
            }
        }
    }

    // Also reached with a negative handle, so the locks are left even when nothing was sent.
    releaseLocks();
    return sent;
}

void DatagramBatch::releaseLocks() noexcept
{
    for (int i = 0; i < size; ++i)
        locks[(size_t) i]->exit();

    size = 0;
}
