/*
 * Runs a line-based control protocol over a Unix stream socket on the GLib main loop. listen binds
 * and watches the socket, and each accepted connection gets its own watch and input buffer. Every
 * complete line goes to the handler, whose answer is sent back followed by a newline. send is the
 * client side: it writes one command and reads one reply line.
 */
#include "ControlServer.h"

#include <glib-unix.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
bool makeAddress (const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;

    // The path needs room for its terminating NUL, so it must be shorter than sun_path.
    if (path.size() >= sizeof (address.sun_path))
        return false;

    std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool writeAll (int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();)
    {
        // MSG_NOSIGNAL turns a peer that has gone into an error return instead of SIGPIPE; a write
        // interrupted by a signal is retried.
        const auto written = ::send (fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        done += (std::size_t) written;
    }

    return true;
}
} // namespace

ControlServer::ControlServer (Handler newHandler)
    : handler (std::move (newHandler))
{
}

ControlServer::~ControlServer()
{
    // close erases the entry it is given, so the loop ends once every connection is gone.
    while (! connections.empty())
        close (connections.begin()->first);

    if (listeningSource != 0)
        g_source_remove (listeningSource);

    if (listeningSocket >= 0)
    {
        ::close (listeningSocket);
        ::unlink (path.c_str());
    }
}

bool ControlServer::listen (const std::string& socketPath, std::string& error)
{
    path = socketPath;
    sockaddr_un address;

    if (! makeAddress (path, address))
    {
        error = "the control socket's path is too long: " + path;
        return false;
    }

    // Close-on-exec keeps the socket out of child processes.
    listeningSocket = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (listeningSocket < 0 || bind (listeningSocket, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0 || ::listen (listeningSocket, 8) != 0)
    {
        error = "cannot listen on " + path + ": " + std::strerror (errno);
        return false;
    }

    listeningSource = g_unix_fd_add (listeningSocket, G_IO_IN, acceptThunk, this);
    return true;
}

gboolean ControlServer::acceptThunk (gint fd, GIOCondition, gpointer self)
{
    auto& server = *static_cast<ControlServer*> (self);
    const auto connection = accept4 (fd, nullptr, nullptr, SOCK_CLOEXEC);

    // A failed accept is ignored, and the server keeps listening.
    if (connection >= 0)
        server.connections[connection].source = g_unix_fd_add (connection, (GIOCondition) (G_IO_IN | G_IO_HUP | G_IO_ERR), readThunk, self);

    return G_SOURCE_CONTINUE;
}

gboolean ControlServer::readThunk (gint fd, GIOCondition, gpointer self)
{
    auto& server = *static_cast<ControlServer*> (self);

    if (server.readFrom (fd))
        return G_SOURCE_CONTINUE;

    // The source goes with the return value; close() must not remove it again.
    server.connections[fd].source = 0;
    server.close (fd);
    return G_SOURCE_REMOVE;
}

bool ControlServer::readFrom (int fd)
{
    char buffer[512];
    // Zero bytes means the peer closed; that or an error ends the connection through readThunk.
    const auto received = recv (fd, buffer, sizeof (buffer), 0);

    if (received < 0 && errno == EINTR)
        return true;

    if (received <= 0)
        return false;

    auto& input = connections[fd].input;
    input.append (buffer, (std::size_t) received);

    // Input is kept per connection, so a command split across reads waits for its newline, and
    // several commands in one read are answered in order.
    for (auto end = input.find ('\n'); end != std::string::npos; end = input.find ('\n'))
    {
        auto command = input.substr (0, end);
        input.erase (0, end + 1);

        // A trailing carriage return is dropped, so clients that end lines with CR LF work too.
        if (! command.empty() && command.back() == '\r')
            command.pop_back();

        if (! writeAll (fd, handler (command) + "\n"))
            return false;
    }

    return true;
}

void ControlServer::close (int fd)
{
    const auto found = connections.find (fd);

    if (found == connections.end())
        return;

    if (found->second.source != 0)
        g_source_remove (found->second.source);

    connections.erase (found);
    ::close (fd);
}

bool ControlServer::send (const std::string& socketPath, const std::string& command, std::string& reply)
{
    sockaddr_un address;

    if (! makeAddress (socketPath, address))
    {
        reply = "error: the control socket's path is too long";
        return false;
    }

    const auto fd = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (fd < 0 || connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
    {
        reply = std::string ("error: cannot connect to ") + socketPath + ": " + std::strerror (errno);

        if (fd >= 0)
            ::close (fd);

        return false;
    }

    // If the write fails, the loop below is skipped and false is returned.
    auto ok = writeAll (fd, command + "\n");
    reply.clear();

    for (char c = 0; ok && c != '\n';)
    {
        // Reading one byte at a time stops exactly at the newline; a connection closed before it
        // makes the call fail, with the partial reply kept.
        const auto received = recv (fd, &c, 1, 0);

        if (received < 0 && errno == EINTR)
            continue;

        ok = received == 1;

        if (ok && c != '\n')
            reply += c;
    }

    ::close (fd);
    return ok;
}
