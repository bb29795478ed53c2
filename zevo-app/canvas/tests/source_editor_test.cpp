// The source editor of each kind.
