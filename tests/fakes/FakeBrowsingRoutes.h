#pragma once

class FakeDevice;

// The fake device's routes for the browsing calls that its library route does not answer:
// a folder's directory tree, a node's ancestor tree and the batch request, whose inner
// requests are answered by the device's own route table under the batch's session.
class FakeBrowsingRoutes
{
public:
    static void install(FakeDevice &device);

    FakeBrowsingRoutes() = delete;
};
