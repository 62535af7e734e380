// The built-in pictures are compiled into this library as Qt resources.
